// A runtime over the in-memory terminal with one global and one procedure area,
// for driving real screen descriptors headless.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/area_builder.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "platform/mem_terminal.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/display.h"
#include "screen/install.h"
#include "screen/keys.h"

namespace tagset::screen::testing {

// Files held in memory, enough for reading help files.
class MemFiles final : public platform::FileSystem {
 public:
  std::map<std::string, std::vector<uint8_t>> files;

  platform::DosError open(const std::string& path, platform::Access, platform::Share, platform::Handle* out) override {
    if (!files.count(path)) return 2;
    open_.push_back(path);
    *out = static_cast<int>(open_.size()) + 4;
    return 0;
  }
  platform::DosError create(const std::string&, platform::Share, platform::Handle*) override { return 5; }
  platform::DosError close(platform::Handle) override { return 0; }
  platform::DosError read_at(platform::Handle h, uint64_t offset, void* buf, size_t n, size_t* got) override {
    const auto& f = files[open_[h - 5]];
    *got = offset >= f.size() ? 0 : std::min(n, f.size() - offset);
    std::copy_n(f.begin() + static_cast<long>(offset), *got, static_cast<uint8_t*>(buf));
    return 0;
  }
  platform::DosError write_at(platform::Handle, uint64_t, const void*, size_t, size_t*) override { return 5; }
  platform::DosError size(platform::Handle h, uint64_t* out) override {
    *out = files[open_[h - 5]].size();
    return 0;
  }
  platform::DosError lock(platform::Handle, uint64_t, uint64_t, bool) override { return 0; }
  platform::DosError unlock(platform::Handle, uint64_t, uint64_t) override { return 0; }
  platform::DosError sync(platform::Handle) override { return 0; }
  platform::DosError truncate(platform::Handle, uint64_t) override { return 5; }
  platform::DosError lock_folder(const std::string&, platform::Handle*) override { return 5; }
  platform::DosError remove(const std::string&) override { return 5; }
  platform::DosError rename(const std::string&, const std::string&) override { return 5; }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  bool is_char_device(platform::Handle) override { return false; }
  std::string full_path(const std::string& path) override { return path; }
  platform::DosError extended_error() override { return 0; }

 private:
  std::vector<std::string> open_;
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : r(platform::Platform{&clock, &term, &files, nullptr}), scope(r) {
    r.global_area = &global;
    r.local_area = &local;
    r.settings.blank_delay = std::chrono::minutes(0);
    install_screen_hooks();
  }

  // One row of the display memory (80 characters), or a part of it.
  static std::string row(int r, int col = 1, int length = 80) { return display_row(r, col, length); }
  static uint8_t attr(int r, int c) { return cell_at(r, c).attr; }
  // Every row of the display, for failure messages.
  static std::string dump() {
    std::string out;
    for (int r = 1; r <= 25; ++r) out += row(r) + "\n";
    return out;
  }
  Operand picture(const PictureBytes& bytes) { return b.picture(bytes); }
  // Expects the program to end with `code`.
  template <class Fn>
  void expect_end(int code, Fn fn) {
    try {
      fn();
      ADD_FAILURE() << "the program did not end";
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.exit_code, code);
    }
  }

  platform::ManualClock clock;
  platform::MemTerminal term{&clock};
  MemFiles files;
  Area global{"GLOBAL", true, {}, {}};
  Area local{"P", false, {}, {}};
  AreaBuilder g{global}, b{local};
  Runtime r;
  RuntimeScope scope;
};

}  // namespace tagset::screen::testing
