// A runtime for one fuzz input: the in-memory terminal and clock, files held in
// memory (read only, by name) and the screen layer's hooks, with one global and one
// procedure area. Made anew for every input, so no state passes between inputs.
#pragma once
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/area.h"
#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/mem_terminal.h"
#include "screen/display.h"
#include "screen/install.h"

namespace tagset::fuzz {

// Files by name, read only: enough for the help and options files.
class ReadOnlyFiles final : public platform::FileSystem {
 public:
  std::map<std::string, std::vector<uint8_t>> files;

  platform::DosError open(const std::string& path, platform::Access, platform::Share, platform::Handle* out) override {
    auto it = files.find(path);
    if (it == files.end()) return platform::dos::kFileNotFound;
    open_.push_back(&it->second);
    *out = static_cast<platform::Handle>(open_.size() - 1);
    return platform::dos::kOk;
  }
  platform::DosError create(const std::string&, platform::Share, platform::Handle*) override {
    return platform::dos::kAccessDenied;
  }
  platform::DosError close(platform::Handle h) override { return valid(h) ? platform::dos::kOk : bad(); }
  platform::DosError read_at(platform::Handle h, uint64_t offset, void* buf, size_t n, size_t* got) override {
    *got = 0;
    if (!valid(h)) return bad();
    const std::vector<uint8_t>& f = *open_[static_cast<size_t>(h)];
    if (offset < f.size()) *got = std::min<uint64_t>(n, f.size() - offset);
    if (*got) std::memcpy(buf, f.data() + offset, *got);
    return platform::dos::kOk;
  }
  platform::DosError write_at(platform::Handle, uint64_t, const void*, size_t, size_t* put) override {
    *put = 0;
    return platform::dos::kAccessDenied;
  }
  platform::DosError size(platform::Handle h, uint64_t* out) override {
    if (!valid(h)) return bad();
    *out = open_[static_cast<size_t>(h)]->size();
    return platform::dos::kOk;
  }
  platform::DosError lock(platform::Handle, uint64_t, uint64_t, bool) override { return platform::dos::kOk; }
  platform::DosError unlock(platform::Handle, uint64_t, uint64_t) override { return platform::dos::kOk; }
  platform::DosError sync(platform::Handle) override { return platform::dos::kOk; }
  platform::DosError remove(const std::string&) override { return platform::dos::kAccessDenied; }
  platform::DosError rename(const std::string&, const std::string&) override { return platform::dos::kAccessDenied; }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  bool is_char_device(platform::Handle) override { return false; }
  std::string full_path(const std::string& path) override { return path; }
  platform::DosError extended_error() override { return 0; }

 private:
  bool valid(platform::Handle h) const { return h >= 0 && static_cast<size_t>(h) < open_.size(); }
  static platform::DosError bad() { return platform::dos::kInvalidHandle; }
  std::vector<const std::vector<uint8_t>*> open_;
};

struct ScreenRuntime {
  platform::ManualClock clock;
  std::unique_ptr<platform::MemTerminal> term = std::make_unique<platform::MemTerminal>(&clock);
  ReadOnlyFiles files;
  Area global{"GLOBAL", true, {}, {}};
  Area local{"P", false, {}, {}};
  Runtime runtime{platform::Platform{&clock, term.get(), &files, nullptr}};
  RuntimeScope scope{runtime};

  ScreenRuntime() {
    runtime.global_area = &global;
    runtime.local_area = &local;
    runtime.settings.blank_delay_ticks = 0;
    screen::install_screen_hooks();
  }
  // A terminal with an empty script, for the next thing to be shown.
  platform::MemTerminal& fresh_terminal() {
    term = std::make_unique<platform::MemTerminal>(&clock);
    runtime.platform().terminal = term.get();
    return *term;
  }
  // Every cell of the display memory, to compare before and after a window.
  static std::vector<platform::Cell> cells() {
    const platform::Screen& s = screen::display();
    return std::vector<platform::Cell>(&s.cells[0][0], &s.cells[0][0] + platform::kRows * platform::kCols);
  }
};

}  // namespace tagset::fuzz
