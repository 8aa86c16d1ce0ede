// tagset_bench: speed and memory figures of the keyed-file engine.
//
//   tagset_bench [records] [folder]     every figure; BUILD over `records` NAMES records
//   tagset_bench --csv records file     writes the same generated names as CSV (for comparison)
//
// Each figure runs in its own child process and prints one line:
//   operation  records  seconds  peak-memory-KiB  [extra figures]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/runtime.h"
#include "schema/app_files.h"
#include "files/file_control.h"
#include "files/data_format.h"
#include "files/statements.h"
#include "platform/clock.h"
#include "platform/posix_files.h"

using namespace tagset;

namespace {

// Counts the calls that reach the disk.
class CountingFs final : public platform::FileSystem {
 public:
  platform::PosixFileSystem fs;
  uint64_t reads = 0, writes = 0, syncs = 0;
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
  platform::DosError lock(platform::Handle h, uint64_t o, uint64_t l, bool w) override { return fs.lock(h, o, l, w); }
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
};

struct Bench {
  platform::SystemClock clock;
  CountingFs fs;
  Area global{"GLOBAL", true, {}, {}};
  schema::NamesFile names{};
  Operand arg = 0;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<RuntimeScope> scope;

  Bench() {
    AreaBuilder b(global);
    names = schema::declare_names_file(b);
    arg = b.long_var();
    platform::Platform p;
    p.clock = &clock;
    p.files = &fs;
    runtime = std::make_unique<Runtime>(p);
    runtime->global_area = &global;
    scope = std::make_unique<RuntimeScope>(*runtime);
  }
  Operand n(int32_t v) {
    put_u32(global.at(get_off24(global.descriptor(arg - kGlobalBase) + 1)), static_cast<uint32_t>(v));
    return arg;
  }
  void set_name(const std::string& s) {
    Ref r = runtime->resolve(names.name, Access::kWrite);
    std::memset(r.data, ' ', r.size);
    std::memcpy(r.data, s.data(), std::min<size_t>(s.size(), r.size));
  }
  void check(const char* what) {
    if (runtime->error != 0 && runtime->error != 67) {
      std::fprintf(stderr, "%s: error %u\n", what, runtime->error);
      _exit(1);
    }
  }
};

std::string name_of(uint32_t i) {
  static const char* first[] = {"SMITH", "JONES", "MILLER", "BROWN", "DAVIS", "WILSON", "TAYLOR", "CLARK"};
  uint32_t h = i * 2654435761u;
  return std::string(first[h % 8]) + ", " + std::to_string(h % 1000003) + " " + std::to_string(i);
}

// Writes `records` NAMES records straight into a new data file (no keys kept).
void generate(uint32_t records) {
  Bench b;
  files::CREATE(b.names.file);
  b.check("CREATE");
  files::CLOSE(b.names.file);
  FILE* f = std::fopen("NAMES.DAT", "r+b");
  uint8_t hdr[files::kHeaderSize];
  if (!f || std::fread(hdr, 1, sizeof hdr, f) != sizeof hdr) _exit(1);
  std::fseek(f, 0, SEEK_END);
  std::vector<uint8_t> rec(143, ' ');
  for (uint32_t i = 1; i <= records; ++i) {
    std::fill(rec.begin(), rec.end(), ' ');
    rec[0] = files::kStatusAdded;
    std::memset(&rec[1], 0, 4);
    const std::string n = name_of(i);
    std::memcpy(&rec[5], n.data(), std::min<size_t>(30, n.size()));
    std::memset(&rec[5 + 120], 0, 18);
    std::fwrite(rec.data(), 1, rec.size(), f);
  }
  put_u32(hdr + 5, records);
  put_u32(hdr + 25, records);
  put_u32(hdr + 29, records ? 1 : 0);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(hdr, 1, sizeof hdr, f);
  std::fclose(f);
}

// Runs one figure in a child process so that its peak memory is its own.
void figure(const char* operation, uint64_t records, const std::function<std::string()>& body) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string extra = body();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%-28s %10llu %10.3f %10ld KiB  %s\n", operation, static_cast<unsigned long long>(records), secs,
                ru.ru_maxrss, extra.c_str());
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--csv") {
    FILE* out = std::fopen(argv[3], "w");
    const uint32_t n = static_cast<uint32_t>(std::stoul(argv[2]));
    for (uint32_t i = 1; i <= n; ++i) std::fprintf(out, "%u,\"%s\"\n", i, name_of(i).c_str());
    std::fclose(out);
    return 0;
  }
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 100000;
  const std::string folder = argc > 2 ? argv[2] : "/tmp/tagset_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::printf("%-28s %10s %10s %14s  %s\n", "operation", "records", "seconds", "peak memory", "");

  generate(records);
  figure("BUILD NAMES", records, [] {
    Bench b;
    files::BUILD(b.names.file);
    b.check("BUILD");
    return "";
  });
  figure("BUILD NAMES, 4 MiB budget", records, [] {
    Bench b;
    b.runtime->layer<files::FileTable>().build_budget = 4u << 20;
    files::BUILD(b.names.file);
    b.check("BUILD");
    return "";
  });
  const uint32_t lookups = 2000;
  figure("GET by key (shared)", lookups, [&] {
    Bench b;
    files::SHARE(b.names.file);
    b.check("SHARE");
    const uint64_t r0 = b.fs.reads;
    std::mt19937 rng(1);
    for (uint32_t i = 0; i < lookups; ++i) {
      b.set_name(name_of(1 + rng() % records));
      files::GET(b.names.file, b.names.name_key);
      b.check("GET");
    }
    return "reads/lookup " + std::to_string(static_cast<double>(b.fs.reads - r0) / lookups);
  });
  figure("browse page move (15 rows)", 15 * 200, [&] {
    Bench b;
    files::SHARE(b.names.file);
    const uint64_t r0 = b.fs.reads;
    std::mt19937 rng(2);
    for (int page = 0; page < 200; ++page) {
      b.set_name(name_of(1 + rng() % records));
      files::SET(b.names.name_key, b.names.name_key);
      for (int row = 0; row < 15; ++row) files::NEXT(b.names.file);
    }
    return "reads/page " + std::to_string(static_cast<double>(b.fs.reads - r0) / 200);
  });
  const uint32_t adds = 500;
  figure("ADD with commit (shared)", adds, [&] {
    Bench b;
    files::SHARE(b.names.file);
    const uint64_t s0 = b.fs.syncs, w0 = b.fs.writes, r0 = b.fs.reads;
    for (uint32_t i = 0; i < adds; ++i) {
      b.set_name(name_of(records + 1 + i));
      files::ADD(b.names.file);
      b.check("ADD");
    }
    return "syncs/add " + std::to_string(static_cast<double>(b.fs.syncs - s0) / adds) + " writes/add " +
           std::to_string(static_cast<double>(b.fs.writes - w0) / adds) + " reads/add " +
           std::to_string(static_cast<double>(b.fs.reads - r0) / adds);
  });
  figure("ADD of one name (duplicates)", adds * 4, [&] {
    Bench b;
    files::SHARE(b.names.file);
    uint64_t r0 = b.fs.reads, first_half = 0;
    for (uint32_t i = 0; i < adds * 4; ++i) {
      if (i == adds * 2) {
        first_half = b.fs.reads - r0;
        r0 = b.fs.reads;
      }
      b.set_name("SMITH, JOHN");
      files::ADD(b.names.file);
      b.check("ADD");
    }
    return "reads/add first half " + std::to_string(static_cast<double>(first_half) / (adds * 2)) + " second half " +
           std::to_string(static_cast<double>(b.fs.reads - r0) / (adds * 2));
  });
  figure("DELETE with commit (shared)", adds, [&] {
    Bench b;
    files::SHARE(b.names.file);
    const uint64_t r0 = b.fs.reads;
    for (uint32_t i = 0; i < adds; ++i) {
      files::GET(b.names.file, b.n(static_cast<int32_t>(1 + i * 7)));
      files::DELETE(b.names.file);
      b.check("DELETE");
    }
    return "reads/delete " + std::to_string(static_cast<double>(b.fs.reads - r0) / adds);
  });
  return 0;
}
