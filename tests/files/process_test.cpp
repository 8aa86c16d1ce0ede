// Stations as real processes sharing one folder.
#include <signal.h>
#include <sys/wait.h>

#include <map>
#include <random>
#include <sstream>

#include "files/data_format.h"
#include "files/internal.h"
#include "fixture.h"
#include "tests/deadline.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

// Runs `body` in a child process; the child's exit code is 0 when body returns true.
pid_t spawn(const std::function<bool()>& body) {
  fflush(nullptr);
  const pid_t pid = deadline::fork_child();
  if (pid == 0) {
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      ok = false;
    }
    _exit(ok ? 0 : 1);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  deadline::wait_child(pid, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(FilesTest, StationsChangingSharedFilesAtOnceLoseNothing) {
  {
    Station& s = shared_station();
    s.add_name("PARENT");
    s.close_all();
  }
  constexpr int kStations = 4, kSteps = 120;
  std::vector<pid_t> pids;
  for (int c = 0; c < kStations; ++c) {
    pids.push_back(spawn([c] {
      Station st(true);
      if (st.run([&] { SHARE(st.names.file); }) != kErrNone || st.run([&] { SHARE(st.cat.file); }) != kErrNone) return false;
      std::mt19937 rng(100 + c);
      std::map<uint32_t, std::string> mine;
      for (int j = 0; j < kSteps; ++j) {
        const unsigned op = rng() % 10;
        if (op < 6 || mine.empty()) {
          const std::string name = rng() % 3 == 0 ? "SHARED NAME" : "C" + std::to_string(c) + "-" + std::to_string(j);
          st.set(st.names.record, "");
          std::memset(st.at(st.names.phone), 0, 6);
          for (Operand f : st.names.cat) st.set(f, int16_t{0});
          st.set(st.names.name, name);
          if (st.run([&] { ADD(st.names.file); }) != kErrNone) return false;
          RuntimeScope scope(st.rt());
          const uint32_t rec = static_cast<uint32_t>(POINTER(st.names.file));
          if (mine.count(rec)) return false;  // a slot handed out twice
          mine[rec] = name;
        } else {
          auto it = mine.begin();
          std::advance(it, rng() % mine.size());
          if (st.run([&] { GET(st.names.file, st.n(static_cast<int32_t>(it->first))); }) != kErrNone) return false;
          if (st.text(st.names.name) != it->second) return false;  // someone else's record
          if (op < 8) {
            it->second = "C" + std::to_string(c) + "-P" + std::to_string(j);
            st.set(st.names.name, it->second);
            if (st.run([&] { PUT(st.names.file); }) != kErrNone) return false;
          } else {
            if (st.run([&] { DELETE(st.names.file); }) != kErrNone) return false;
            mine.erase(it);
          }
        }
        if (j % 10 == 0) {  // categories: one number of its own, and one that every station tries
          st.set(st.cat.cat_no, static_cast<int16_t>(1 + c * 20 + j / 10));
          st.set(st.cat.category, "CAT " + std::to_string(c) + "-" + std::to_string(j));
          if (st.run([&] { ADD(st.cat.file); }) != kErrNone) return false;
          st.set(st.cat.cat_no, int16_t{98});
          st.set(st.cat.category, "COMMON " + std::to_string(c) + "-" + std::to_string(j));
          const uint16_t e = st.run([&] { ADD(st.cat.file); });
          if (e != kErrNone && e != kErrDuplicateKey) return false;
        }
      }
      std::ofstream out("result." + std::to_string(c));
      for (const auto& [rec, name] : mine) out << rec << ' ' << name << '\n';
      return static_cast<bool>(out);
    }));
  }
  for (pid_t p : pids) ASSERT_EQ(wait_for(p), 0);

  std::map<uint32_t, std::string> live = {{1, "PARENT"}};
  for (int c = 0; c < kStations; ++c) {
    std::ifstream in("result." + std::to_string(c));
    std::string line;
    while (std::getline(in, line)) {
      const size_t sp = line.find(' ');
      const uint32_t rec = static_cast<uint32_t>(std::stoul(line.substr(0, sp)));
      ASSERT_EQ(live.count(rec), 0u) << "record " << rec << " claimed twice";
      live[rec] = line.substr(sp + 1);
    }
  }
  // Record by record: exactly the live records, with their last names.
  Station& s = shared_station();
  std::map<uint32_t, std::string> found;
  ASSERT_EQ(s.run([&] { SET(s.names.file); }), kErrNone);
  while (s.run([&] { NEXT(s.names.file); }) == kErrNone) {
    RuntimeScope scope(s.rt());
    found[static_cast<uint32_t>(POINTER(s.names.file))] = s.text(s.names.name);
  }
  EXPECT_EQ(found, live);
  std::vector<TreeEntry> expected;
  for (const auto& [rec, name] : live) {
    std::string key = name;
    key.resize(30, ' ');
    expected.push_back({key, rec});
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(check_tree("NAMES.K01"), expected);
  const auto cats = check_tree("CATEGORY.K01");
  EXPECT_EQ(cats.size(), static_cast<size_t>(kStations * (kSteps / 10) + 1));  // 98 went in once
  EXPECT_EQ(check_tree("CATEGORY.K02").size(), cats.size());
}

// A record held by a station that is still there (and has gone quiet) is freed by a
// waiting station after the stale time-out; one held by a station that has ended is
// free at once, its lock for the record gone with it.
TEST_F(FilesTest, AHoldOfAQuietStationIsClearedAfterTheStaleTimeOutAndOneOfAKilledStationAtOnce) {
  {
    Station& s = shared_station();
    s.add_name("HELD");
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  }
  auto hold_record_one = [&] {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t holder = spawn([&] {
      Station st(true);
      if (st.run([&] { SHARE(st.names.file); }) != kErrNone) return false;
      if (st.run([&] { HOLD(st.names.file); }) != kErrNone || st.run([&] { GET(st.names.file, st.n(1)); }) != kErrNone) return false;
      const char c = 'x';
      if (write(ready[1], &c, 1) != 1) return false;
      pause();
      return true;
    });
    char c = 0;
    EXPECT_TRUE(deadline::read_exactly(ready[0], &c, 1));
    close(ready[0]);
    close(ready[1]);
    return holder;
  };
  Station& s = station(true);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);

  const pid_t quiet = hold_record_one();
  ASSERT_EQ(s.run([&] { HOLD(s.names.file, s.n(0)); }), kErrNone);
  EXPECT_EQ(s.run([&] { GET(s.names.file, s.n(1)); }), kErrRecordAlreadyHeld);  // its holder is there
  ASSERT_EQ(s.run([&] { STALE_TIMEOUT(s.n(0)); }), kErrNone);                    // a tenth of a second
  ASSERT_EQ(s.run([&] { HOLD(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(1)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "HELD");
  ASSERT_EQ(s.run([&] { RELEASE(s.names.file); }), kErrNone);
  EXPECT_EQ(bytes("NAMES.DAT")[461] & kStatusHeld, 0);
  kill(quiet, SIGKILL);
  EXPECT_EQ(wait_for(quiet), 128 + SIGKILL);

  ASSERT_EQ(s.run([&] { STALE_TIMEOUT(s.n(60)); }), kErrNone);
  const pid_t killed = hold_record_one();
  EXPECT_NE(bytes("NAMES.DAT")[461] & kStatusHeld, 0);
  kill(killed, SIGKILL);
  EXPECT_EQ(wait_for(killed), 128 + SIGKILL);
  EXPECT_NE(bytes("NAMES.DAT")[461] & kStatusHeld, 0);  // the mark stays in the file
  // A limit of no time at all: any wait would end in error 43.
  ASSERT_EQ(s.run([&] { HOLD(s.names.file, s.n(0)); }), kErrNone);
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(1)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "HELD");
  ASSERT_EQ(s.run([&] { RELEASE(s.names.file); }), kErrNone);
  EXPECT_EQ(bytes("NAMES.DAT")[461] & kStatusHeld, 0);
}

// A data file that may not be written: SHARE opens it read-only with 67, reading
// works, ADD stops the program with error 5. (Run as another user when root, whom
// file modes do not stop.)
TEST_F(FilesTest, AReadOnlyDataFileOpensWith67AndRefusesADD) {
  {
    Station& s = shared_station();
    s.add_name("READER");
    s.close_all();
  }
  std::filesystem::permissions("NAMES.DAT", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
  std::filesystem::permissions(".", std::filesystem::perms::all);
  std::filesystem::permissions("NAMES.K01", std::filesystem::perms::all);
  const pid_t pid = spawn([] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
    Station st;
    if (st.run([&] { SHARE(st.names.file); }) != 67) return false;
    if (st.run([&] { GET(st.names.file, st.n(1)); }) != kErrNone || st.text(st.names.name) != "READER") return false;
    const std::string halt = st.fatal([&] { ADD(st.names.file); });
    return halt.find("ERROR CODE:5 ACCESS DENIED") != std::string::npos;
  });
  EXPECT_EQ(wait_for(pid), 0);
  EXPECT_EQ(file_size("NAMES.DAT"), 461u + 143);
}


// Station A walks by name with HOLD and meets a record that station B holds; while
// A waits, B deletes the record or moves it elsewhere in key order. A's walk goes
// on in key order from where the record stood, in either direction.
TEST_F(FilesTest, AWalkWaitingOnAHeldRecordThatGoesAwayStaysInKeyOrder) {
  Station& a = shared_station(true);
  for (int i = 1; i <= 10; ++i) a.add_name("N" + std::to_string(10 + i));  // N11 ... N20, record 5 is N15
  struct Case {
    bool forward;
    const char* new_name;  // nullptr: B deletes record 5
    std::vector<std::string> walk;
  };
  const Case cases[] = {
      {true, nullptr, {"N14", "N16", "N17"}},
      {true, "N99", {"N14", "N16", "N17", "N18", "N19", "N20", "N99"}},
      {false, nullptr, {"N16", "N14", "N13"}},
      {false, "N00", {"N16", "N14", "N13", "N12", "N11", "N00"}},
  };
  for (const Case& c : cases) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t b = spawn([&] {
      Station st(true);
      if (st.run([&] { SHARE(st.names.file); }) != kErrNone) return false;
      if (st.run([&] { HOLD(st.names.file); }) != kErrNone || st.run([&] { GET(st.names.file, st.n(5)); }) != kErrNone) return false;
      const char ch = 'x';
      if (write(ready[1], &ch, 1) != 1) return false;
      usleep(300000);
      if (c.new_name == nullptr) return st.run([&] { DELETE(st.names.file); }) == kErrNone;
      st.set(st.names.name, c.new_name);
      return st.run([&] { PUT(st.names.file); }) == kErrNone;
    });
    char ch = 0;
    ASSERT_TRUE(deadline::read_exactly(ready[0], &ch, 1));
    auto step = [&] { return a.run([&] { c.forward ? NEXT(a.names.file) : PREVIOUS(a.names.file); }); };
    // Up to the record before the held one, then one step with HOLD, then on to the end.
    a.set(a.names.name, c.walk[0]);
    ASSERT_EQ(a.run([&] { SET(a.names.name_key, a.names.name_key); }), kErrNone);
    ASSERT_EQ(step(), 0);
    std::vector<std::string> got = {a.text(a.names.name)};
    ASSERT_EQ(a.run([&] { HOLD(a.names.file, a.n(5)); }), kErrNone);
    ASSERT_EQ(step(), 0);
    got.push_back(a.text(a.names.name));
    ASSERT_EQ(a.run([&] { RELEASE(a.names.file); }), kErrNone);
    while (got.size() < c.walk.size() && step() == 0) got.push_back(a.text(a.names.name));
    EXPECT_EQ(got, c.walk) << (c.forward ? "NEXT " : "PREVIOUS ") << (c.new_name ? c.new_name : "deleted");
    EXPECT_EQ(wait_for(b), 0);
    // Record 5 as it was, for the next case.
    a.set(a.names.name, "N15");
    if (c.new_name == nullptr) {
      a.add_name("N15");
    } else {
      ASSERT_EQ(a.run([&] { GET(a.names.file, a.n(5)); }), kErrNone);
      a.set(a.names.name, "N15");
      ASSERT_EQ(a.run([&] { PUT(a.names.file); }), kErrNone);
    }
  }
}


// A station killed while it holds the header lock: the lock goes with the process
// and the next station's change goes through.
TEST_F(FilesTest, AHeaderLockDiesWithItsStation) {
  {
    Station& s = shared_station();
    s.add_name("FIRST");
    s.close_all();
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = spawn([&] {
    Station st(true);
    if (st.run([&] { SHARE(st.names.file); }) != kErrNone) return false;
    {
      RuntimeScope scope(st.rt());
      lock_header(file_of(st.names.file, "TEST"));
    }
    const char c = 'x';
    if (write(ready[1], &c, 1) != 1) return false;
    pause();
    return true;
  });
  char c = 0;
  ASSERT_TRUE(deadline::read_exactly(ready[0], &c, 1));
  // While it lives, another station's ADD waits for it.
  auto adder = [] {
    return spawn([] {
      alarm(5);
      Station st(true);
      if (st.run([&] { SHARE(st.names.file); }) != kErrNone) return false;
      st.set(st.names.name, "SECOND");
      return st.run([&] { ADD(st.names.file); }) == kErrNone;
    });
  };
  const pid_t waiting = adder();
  usleep(200000);
  EXPECT_EQ(waitpid(waiting, nullptr, WNOHANG), 0);  // still waiting
  kill(holder, SIGKILL);
  EXPECT_EQ(wait_for(holder), 128 + SIGKILL);
  EXPECT_EQ(wait_for(waiting), 0);
  EXPECT_EQ(check_tree("NAMES.K01").size(), 2u);
}

// BUILD killed at different moments: the key file is always the old one or the
// new one, whole, and the file can be shared afterwards.
TEST_F(FilesTest, AKilledBuildLeavesAWholeKeyFile) {
  {
    Station& s = shared_station();
    for (int i = 0; i < 1500; ++i) s.add_name("N" + std::to_string(i * 7919 % 1500));
    s.close_all();
  }
  const auto expected = check_tree("NAMES.K01");
  for (int delay_us : {0, 1000, 2000, 3000, 4000, 6000, 10000}) {
    const pid_t builder = spawn([] {
      Station st;
      {
        RuntimeScope scope(st.rt());
        st.rt().layer<FileTable>().build_budget = 1;
      }
      return st.run([&] { BUILD(st.names.file); }) == kErrNone;
    });
    usleep(static_cast<useconds_t>(delay_us));
    kill(builder, SIGKILL);
    wait_for(builder);
    EXPECT_EQ(check_tree("NAMES.K01"), expected) << "killed after " << delay_us << " us";
    Station& s = station();
    EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
    EXPECT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  }
}


// A station that can only read (the file is open alone elsewhere) meets a header
// marked locked by a station that is gone: it may not clear the mark, but after
// the stale time-out it reads on instead of waiting for ever.
TEST_F(FilesTest, AReaderPassesAnAbandonedHeaderMarkAfterTheStaleTimeOut) {
  Station& s = station();
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  s.add_name("ALONE");
  {
    std::fstream f("NAMES.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2);
    f.put(static_cast<char>(0xA1));  // locked by some station
  }
  const pid_t reader = spawn([] {
    alarm(5);
    Station st;
    if (st.run([&] { STALE_TIMEOUT(st.n(2)); }) != kErrNone) return false;
    if (st.run([&] { SHARE(st.names.file); }) != 67) return false;
    if (st.manual.monotonic_ms() < 2000) return false;
    return st.run([&] { GET(st.names.file, st.n(1)); }) == kErrNone && st.text(st.names.name) == "ALONE";
  });
  EXPECT_EQ(wait_for(reader), 0);
  EXPECT_EQ(bytes("NAMES.DAT")[2], 0xA1);  // the reader wrote nothing
}


// Another process has the file alone after its BUILD: SHARE here opens it for
// reading only, and CREATE is refused before it truncates anything.
TEST_F(FilesTest, ShareAndCreateBesideAnotherProcessesBuild) {
  {
    Station& s = shared_station();
    for (int i = 0; i < 20; ++i) s.add_name("B" + std::to_string(i));
    s.close_all();
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t builder = spawn([&] {
    Station st;
    if (st.run([&] { BUILD(st.names.file); }) != kErrNone) return false;
    const char c = 'x';
    if (write(ready[1], &c, 1) != 1) return false;
    pause();
    return true;
  });
  char c = 0;
  ASSERT_TRUE(deadline::read_exactly(ready[0], &c, 1));
  const auto data = bytes("NAMES.DAT"), key = bytes("NAMES.K01");
  Station& s = station();
  EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrFileOpenedReadOnly);
  ASSERT_EQ(s.run([&] { GET(s.names.name_key, s.n(20)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "B9");
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { CREATE(s.names.file); }), kErrAccessDenied);
  EXPECT_EQ(bytes("NAMES.DAT"), data);
  EXPECT_EQ(bytes("NAMES.K01"), key);
  kill(builder, SIGKILL);
  wait_for(builder);
}


// Stations that HOLD, GET, change and PUT the same few records at once: the holds
// keep them apart, so no increment is lost.
TEST_F(FilesTest, HeldChangesOfTheSameRecordsByManyStationsLoseNoUpdate) {
  {
    Station& s = shared_station();
    for (int i = 0; i < 3; ++i) s.add_name("COUNTER" + std::to_string(i));
    s.close_all();
  }
  constexpr int kStations = 4, kSteps = 40;
  std::vector<pid_t> pids;
  for (int c = 0; c < kStations; ++c) {
    pids.push_back(spawn([c] {
      alarm(60);
      Station st(true);
      {
        RuntimeScope scope(st.rt());
        st.rt().layer<FileTable>().hold_pause_ms = 1;
      }
      if (st.run([&] { SHARE(st.names.file); }) != kErrNone) return false;
      for (int j = 0; j < kSteps; ++j) {
        const int32_t rec = 1 + (c + j) % 3;
        if (st.run([&] { HOLD(st.names.file); }) != kErrNone) return false;
        if (st.run([&] { GET(st.names.file, st.n(rec)); }) != kErrNone) return false;
        st.set(st.names.cat[0], static_cast<int16_t>(st.number(st.names.cat[0]) + 1));
        if (st.run([&] { PUT(st.names.file); }) != kErrNone) return false;
      }
      return true;
    }));
  }
  for (pid_t p : pids) EXPECT_EQ(wait_for(p), 0);
  Station& s = shared_station();
  int total = 0;
  for (int rec = 1; rec <= 3; ++rec) {
    ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(rec)); }), kErrNone);
    total += s.number(s.names.cat[0]);
  }
  EXPECT_EQ(total, kStations * kSteps);
  const auto raw = bytes("NAMES.DAT");
  for (int rec = 1; rec <= 3; ++rec) EXPECT_EQ(raw[461 + (rec - 1) * 143] & kStatusHeld, 0) << rec;
}

}  // namespace
}  // namespace tagset::files::testing
