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
#include "platform/file_system_wrapper.h"
#include "platform/posix_files.h"
#include "schema/app_files.h"

namespace tagset::bench {

// The calls of a station that reach the disk.
struct DiskCalls {
  uint64_t reads = 0, writes = 0, syncs = 0, locks = 0;
};

// The real file system, counting the reads, writes, syncs and locks made through it.
class CountingFs final : public platform::FileSystemWrapper {
 public:
  CountingFs() : FileSystemWrapper(posix_) {}
  DiskCalls calls;

  platform::DosError read_at(platform::Handle h, uint64_t o, void* b, size_t n, size_t* g) override {
    ++calls.reads;
    return FileSystemWrapper::read_at(h, o, b, n, g);
  }
  platform::DosError write_at(platform::Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    ++calls.writes;
    return FileSystemWrapper::write_at(h, o, b, n, p);
  }
  platform::DosError lock(platform::Handle h, uint64_t o, uint64_t l, bool w) override {
    ++calls.locks;
    return FileSystemWrapper::lock(h, o, l, w);
  }
  platform::DosError sync(platform::Handle h) override {
    ++calls.syncs;
    return FileSystemWrapper::sync(h);
  }

 private:
  platform::PosixFileSystem posix_;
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
