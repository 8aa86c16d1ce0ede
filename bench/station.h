// A station of the benchmark: a runtime with the program's three files declared,
// on the real file system, counting the calls that reach the disk.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/area_builder.h"
#include "core/errors.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/posix_files.h"
#include "schema/app_files.h"

namespace tagset::bench {

class CountingFs final : public platform::FileSystem {
 public:
  platform::PosixFileSystem fs;
  uint64_t reads = 0, writes = 0, syncs = 0, locks = 0;
  platform::DosError open(const std::string& p, platform::Access a, platform::Share s, platform::Handle* h) override {
    return fs.open(p, a, s, h);
  }
  platform::DosError create(const std::string& p, platform::Share s, platform::Handle* h) override {
    return fs.create(p, s, h);
  }
  platform::DosError close(platform::Handle h) override { return fs.close(h); }
  platform::DosError read_at(platform::Handle h, uint64_t o, void* b, size_t n, size_t* g) override {
    ++reads;
    return fs.read_at(h, o, b, n, g);
  }
  platform::DosError write_at(platform::Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    ++writes;
    return fs.write_at(h, o, b, n, p);
  }
  platform::DosError size(platform::Handle h, uint64_t* o) override { return fs.size(h, o); }
  platform::DosError lock(platform::Handle h, uint64_t o, uint64_t l, bool w) override {
    ++locks;
    return fs.lock(h, o, l, w);
  }
  platform::DosError unlock(platform::Handle h, uint64_t o, uint64_t l) override { return fs.unlock(h, o, l); }
  platform::DosError sync(platform::Handle h) override {
    ++syncs;
    return fs.sync(h);
  }
  platform::DosError truncate(platform::Handle h, uint64_t n) override { return fs.truncate(h, n); }
  platform::DosError lock_folder(const std::string& f, platform::Handle* h) override { return fs.lock_folder(f, h); }
  platform::DosError remove(const std::string& p) override { return fs.remove(p); }
  platform::DosError rename(const std::string& a, const std::string& b) override { return fs.rename(a, b); }
  bool exists(const std::string& p) override { return fs.exists(p); }
  bool is_char_device(platform::Handle h) override { return fs.is_char_device(h); }
  std::string full_path(const std::string& p) override { return fs.full_path(p); }
  platform::DosError extended_error() override { return fs.extended_error(); }
  bool is_local(platform::Handle h) override { return fs.is_local(h); }
  const uint8_t* map_view(platform::Handle h, size_t n) override { return fs.map_view(h, n); }
  void unmap_view(const uint8_t* v, size_t n) override { fs.unmap_view(v, n); }
};

struct Station {
  platform::SystemClock clock;
  CountingFs fs;
  Area global{"GLOBAL", true, {}, {}};
  schema::NamesFile names{};
  schema::ReturnsFile returns{};
  schema::CategoryFile categories{};
  Operand number = 0;  // a long variable for statements that take a number
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<RuntimeScope> scope;

  Station() {
    AreaBuilder b(global);
    names = schema::declare_names_file(b);
    returns = schema::declare_returns_file(b);
    categories = schema::declare_category_file(b);
    number = b.long_var();
    platform::Platform p;
    p.clock = &clock;
    p.files = &fs;
    runtime = std::make_unique<Runtime>(p);
    runtime->global_area = &global;
    scope = std::make_unique<RuntimeScope>(*runtime);
  }
  ~Station() {
    try {
      runtime->run_exit_steps();
    } catch (const ProgramEnd&) {
    }
  }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  Operand n(int32_t v) {
    put(number, v);
    return number;
  }
  // Stops the benchmark when the last statement failed (a read-only open is no failure).
  void check(const char* what) const {
    if (error_code() != kErrNone && error_code() != kErrFileOpenedReadOnly) {
      std::fprintf(stderr, "%s: error %u\n", what, error_code());
      std::exit(1);
    }
  }
};

}  // namespace tagset::bench
