// Real processes killed with SIGKILL at random moments while they change NAMES: a
// station doing ADD, PUT and DELETE, or an import. Writes are slowed so that kills
// land inside saves. After each kill a fresh station opens the file, and the checker
// of `tagdata check` and a model of the records must agree that nothing returned is
// lost, the change in flight is whole or absent, and every record is reachable.
// TAGSET_SOAK=n runs n times as many rounds.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "platform/file_system_wrapper.h"
#include "platform/mem_files.h"
#include "platform/posix_files.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"
#include "tests/tools/tagdata/live_records.h"
#include "tools/tagdata/check.h"

namespace tagset::tagdata::testing {
namespace {

using files::testing::Station;

// The POSIX files, each write a little slow, and read as a file on a share is (no
// view of it, every statement checks the file under its lock).
class SlowFiles final : public platform::FileSystemWrapper {
 public:
  SlowFiles() : FileSystemWrapper(posix_) {}
  platform::DosError write_at(platform::Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    return FileSystemWrapper::write_at(h, o, b, n, p);
  }
  bool is_local(platform::Handle) override { return false; }
  const uint8_t* map_view(platform::Handle, size_t) override { return nullptr; }

 private:
  platform::PosixFileSystem posix_;
};

constexpr int kSteps = 60;

// Step i of round `seed`: what it does depends only on them and on the records.
void run_step(Station& s, unsigned seed, int i) {
  std::mt19937 rng(seed * 1000 + static_cast<unsigned>(i));
  const unsigned op = rng() % 10;
  if (op < 5) {
    s.set(s.names.record, "");
    std::memset(s.at(s.names.phone), 0, 6);
    for (Operand c : s.names.cat) s.set(c, int16_t{0});
    s.set(s.names.name, rng() % 4 == 0 ? "SAME NAME" : "K" + std::to_string(rng() % 100000));
    s.run([&] { files::ADD(s.names.file); });
    return;
  }
  if (s.run([&] { files::GET(s.names.name_key, s.n(static_cast<int32_t>(1 + rng() % 200))); }) != 0) return;
  if (op < 8) {
    s.set(s.names.name, "P" + std::to_string(rng() % 100000));
    s.run([&] { files::PUT(s.names.file); });
  } else {
    s.run([&] { files::DELETE(s.names.file); });
  }
}

using tagset::testing::live_records;

int soak() {
  const char* v = std::getenv("TAGSET_SOAK");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 1;
}

class KillTest : public TagdataTest {
 protected:
  // The records after each step of round `seed`, starting from the files as they are.
  static std::vector<std::map<uint32_t, std::string>> models(unsigned seed) {
    platform::MemFileSystem mem;
    for (const char* name : {"NAMES.DAT", "NAMES.K01", "NAMES.JNL"}) mem.put(name, read(name));
    std::vector<std::map<uint32_t, std::string>> out;
    Station s(false, &mem);
    EXPECT_EQ(s.run([&] { files::SHARE(s.names.file); }), 0);
    out.push_back(live_records(mem.contents("NAMES.DAT")));
    for (int i = 0; i < kSteps; ++i) {
      run_step(s, seed, i);
      out.push_back(live_records(mem.contents("NAMES.DAT")));
    }
    return out;
  }

  // A fresh station opens the file and closes it again; the checker must find it sound.
  static void reopen_and_check(const std::string& what) {
    {
      Station s;
      ASSERT_EQ(s.run([&] { files::SHARE(s.names.file); }), 0) << what << ": " << s.halt;
      ASSERT_EQ(s.run([&] { files::CLOSE(s.names.file); }), 0) << what;
    }
    CheckResult r;
    check_data_file(".", "NAMES.DAT", "", &r);
    EXPECT_TRUE(r.findings.empty()) << what << ": " << r.findings.front();
  }

  static void kill_after(pid_t pid, std::mt19937& rng, int most_ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % (most_ms * 1000)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

TEST_F(KillTest, KilledStationsAndImportsLoseNothingThatReturnedAndLeaveNoRecordUnreachable) {
  {
    Station s;
    ASSERT_EQ(s.run([&] { files::CREATE(s.names.file); }), 0);
    for (int i = 0; i < 100; ++i) s.add_name("SEED " + std::to_string(i));
  }
  std::mt19937 rng(2024);
  const int rounds = 200 * soak();
  int kills = 0, import_kills = 0, in_flight = 0;
  for (int round = 0; round < rounds; ++round) {
    const unsigned seed = static_cast<unsigned>(round + 1);
    const std::string what = "round " + std::to_string(round);
    if (round % 4 == 3) {
      // An import of 300 new rows: afterwards all of them are in, or none.
      std::string csv = "name\n";
      for (int i = 0; i < 300; ++i) csv += "IMPORT " + std::to_string(round) + "-" + std::to_string(i) + "\n";
      write("rows.csv", csv);
      const size_t before = live_records(read("NAMES.DAT")).size();
      fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        SlowFiles slow;
        std::ostringstream out, err;
        Io io{out, err, false, &slow};
        _exit(tagdata_main({"import", "names", "rows.csv"}, io));
      }
      kill_after(pid, rng, 40);
      ++kills;
      ++import_kills;
      reopen_and_check(what);
      const size_t after = live_records(read("NAMES.DAT")).size();
      EXPECT_TRUE(after == before || after == before + 300) << what << ": " << before << " -> " << after;
    } else {
      const auto expected = models(seed);
      int report[2];
      ASSERT_EQ(pipe(report), 0);
      fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(report[0]);
        SlowFiles slow;
        Station s(true, &slow);
        s.abandoned = true;
        if (s.run([&] { files::SHARE(s.names.file); }) != 0) _exit(1);
        for (int i = 0; i < kSteps; ++i) {
          run_step(s, seed, i);
          if (::write(report[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        _exit(0);
      }
      close(report[1]);
      kill_after(pid, rng, 30);
      ++kills;
      int done = 0, step = 0;
      while (::read(report[0], &step, sizeof step) == sizeof step) ++done;
      close(report[0]);
      reopen_and_check(what);
      const auto live = live_records(read("NAMES.DAT"));
      const bool before = live == expected[done];
      const bool after = done < kSteps && live == expected[done + 1];
      if (after && !before) ++in_flight;
      EXPECT_TRUE(before || after) << what << ": " << done << " steps returned; the records match neither";
    }
    if (HasFailure()) return;
  }
  RecordProperty("kills", kills);
  RecordProperty("import_kills", import_kills);
  RecordProperty("changes_in_flight_finished", in_flight);
}

}  // namespace
}  // namespace tagset::tagdata::testing
