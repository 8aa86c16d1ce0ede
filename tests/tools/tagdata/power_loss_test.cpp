// A script of ADD, PUT and DELETE on NAMES that splits leaves, grows the root and
// shrinks it again, stopped at every write it makes. Each stop is followed by a kill
// (every write stays) or a power cut (only what was synced, plus a chosen part of the
// rest), then a fresh station opens the file. The checker of `tagdata check` must find
// the files sound, and the records must be those of the script up to the last
// statement that returned, with the one in flight wholly there or wholly absent.
// TAGSET_SOAK=n runs n times as many random power cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "files/file_control.h"
#include "platform/mem_files.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/live_records.h"
#include "tests/tools/tagdata/findings.h"
#include "tools/tagdata/check.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

constexpr uint32_t kCheckpointEvery = 8;  // small, so that the script meets several checkpoints

struct Step {
  enum Kind { kAdd, kPut, kDelete } kind;
  std::string name;      // ADD, PUT: the new name
  int32_t ordinal = 0;   // PUT, DELETE: the record at this place in name order
};

// The live records of NAMES.DAT, read straight from its bytes: number -> data.
std::map<uint32_t, std::string> live_records(const MemFileSystem& fs) {
  return tagset::testing::live_records(fs.contents("NAMES.DAT"));
}

uint16_t depth(const MemFileSystem& fs) {
  const std::string k = fs.contents("NAMES.K01");
  return k.size() < 35 ? 0 : get_u16(reinterpret_cast<const uint8_t*>(k.data()) + 33);
}

using tagset::testing::findings;

// TAGSET_SOAK=n: n times as many random power cuts at each stop.
int soak() {
  const char* v = std::getenv("TAGSET_SOAK");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 1;
}

class PowerLoss : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = new MemFileSystem;
    Station s(false, base_);
    ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), 0);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), 0);
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), 0);
    for (int i = 0; i < 12; ++i) s.add_name("N" + std::to_string(10 + i));
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), 0);
    // 20 names before, between and after the others, 10 renamed, 30 deleted from the
    // front of the name order: leaves split, the root grows, leaves empty, it shrinks.
    for (int i = 0; i < 10; ++i) script_.push_back({Step::kAdd, "B" + std::to_string(10 + i)});
    for (int i = 0; i < 5; ++i) script_.push_back({Step::kAdd, "Z" + std::to_string(10 + i)});
    for (int i = 0; i < 5; ++i) script_.push_back({Step::kAdd, "N" + std::to_string(15 + i) + "X"});
    for (int i = 0; i < 10; ++i) script_.push_back({Step::kPut, "Y" + std::to_string(10 + i), 1 + 2 * i});
    for (int i = 0; i < 30; ++i) script_.push_back({Step::kDelete, "", 1});
    // The reference run: the records after each step, and what the tree went through.
    MemFileSystem fs(*base_);
    Station r(false, &fs);
    r.rt().layer<FileTable>().checkpoint_every = kCheckpointEvery;
    ASSERT_EQ(r.run([&] { SHARE(r.names.file); }), 0);
    const uint64_t start = fs.writes();
    models_.push_back(live_records(fs));
    uint16_t deepest = 0;
    for (const Step& step : script_) {
      ASSERT_TRUE(run_step(r, step));
      models_.push_back(live_records(fs));
      deepest = std::max(deepest, depth(fs));
    }
    writes_ = fs.writes() - start;
    ASSERT_EQ(r.run([&] { CLOSE(r.names.file); }), 0);
    EXPECT_GE(deepest, 2);     // the root grew
    EXPECT_EQ(depth(fs), 1);   // and shrank again
    EXPECT_TRUE(findings(fs).empty());
  }
  static void TearDownTestSuite() { delete base_; }

  static bool run_step(Station& s, const Step& step) {
    if (step.kind == Step::kAdd) {
      s.set(s.names.record, "");
      std::memset(s.at(s.names.phone), 0, 6);
      for (Operand c : s.names.cat) s.set(c, int16_t{0});
      s.set(s.names.name, step.name);
      return s.run([&] { ADD(s.names.file); }) == 0;
    }
    if (s.run([&] { GET(s.names.name_key, s.n(step.ordinal)); }) != 0) return false;
    if (step.kind == Step::kDelete) return s.run([&] { DELETE(s.names.file); }) == 0;
    s.set(s.names.name, step.name);
    return s.run([&] { PUT(s.names.file); }) == 0;
  }

  // Runs the script on `fs` until the world stops; returns the steps that returned.
  static size_t run_until_stopped(MemFileSystem& fs) {
    Station s(false, &fs);
    s.abandoned = true;  // the process dies: nothing of it runs after the stop
    s.rt().layer<FileTable>().checkpoint_every = kCheckpointEvery;
    if (s.run([&] { SHARE(s.names.file); }) != 0) return 0;
    size_t done = 0;
    try {
      RuntimeScope scope(s.rt());
      for (const Step& step : script_) {
        if (!run_step(s, step)) break;
        ++done;
      }
    } catch (const ProgramEnd&) {
    }
    return done;
  }

  // A fresh station opens the file (finishing what the stop cut short) and closes it.
  static void reopen_and_check(MemFileSystem& fs, size_t done, const std::string& what) {
    {
      Station s(false, &fs);
      ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), 0) << what << ": " << s.halt;
      ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), 0) << what;
    }
    const std::string journal = fs.contents("NAMES.JNL");
    const auto view = tagdata::read_journal_view(std::vector<uint8_t>(journal.begin(), journal.end()));
    EXPECT_TRUE(view.present && view.stamps.empty()) << what << ": the journal is emptied";
    const std::vector<std::string> f = findings(fs);
    EXPECT_TRUE(f.empty()) << what << ": " << (f.empty() ? "" : f.front());
    const auto live = live_records(fs);
    const bool before = live == models_[done];
    const bool after = done + 1 < models_.size() && live == models_[done + 1];
    EXPECT_TRUE(before || after) << what << ": " << done << " steps returned; the records match neither";
  }

  // A power cut that keeps a random part (drawn from `rng`) of what was not synced.
  static void random_cut(MemFileSystem& fs, std::mt19937& rng) {
    std::vector<bool> keep(fs.unsynced().size());
    for (size_t i = 0; i < keep.size(); ++i) keep[i] = rng() % 2;
    fs.cut_power([&keep](size_t i) { return keep[i]; });
  }
  // How many writes the next station's open of `fs` (its recovery) makes.
  static uint64_t recovery_writes(const MemFileSystem& fs) {
    MemFileSystem probe(fs);
    const uint64_t before = probe.writes();
    {
      Station s(false, &probe);
      EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), 0);
    }
    return probe.writes() - before;
  }

  static MemFileSystem* base_;
  static std::vector<Step> script_;
  static std::vector<std::map<uint32_t, std::string>> models_;
  static uint64_t writes_;
};

MemFileSystem* PowerLoss::base_ = nullptr;
std::vector<Step> PowerLoss::script_;
std::vector<std::map<uint32_t, std::string>> PowerLoss::models_;
uint64_t PowerLoss::writes_ = 0;

TEST_F(PowerLoss, EveryWriteOfTheScriptIsACrashPointThatLosesNothingReturned) {
  ASSERT_GT(writes_, 100u);
  size_t points = 0, cuts = 0;
  for (uint64_t k = 1; k <= writes_; ++k) {
    MemFileSystem stopped(*base_);
    stopped.stop_after(k);
    const size_t done = run_until_stopped(stopped);
    ASSERT_TRUE(stopped.stopped()) << "write " << k;
    ++points;
    const size_t pieces = stopped.unsynced().size();
    std::mt19937 rng(static_cast<unsigned>(k));
    // A kill keeps every write; a power cut keeps none, all, half in order, or random parts.
    std::vector<std::pair<std::string, std::function<bool(size_t)>>> ways = {
        {"kill", nullptr},
        {"cut, none kept", [](size_t) { return false; }},
        {"cut, all kept", [](size_t) { return true; }},
        {"cut, first half kept", [pieces](size_t i) { return i < pieces / 2; }},
    };
    for (int r = 0; r < 3 * soak(); ++r) {
      std::vector<bool> keep(pieces);
      for (size_t i = 0; i < pieces; ++i) keep[i] = rng() % 2;
      ways.push_back({"cut, random " + std::to_string(r), [keep](size_t i) { return keep[i]; }});
    }
    for (const auto& [name, keep] : ways) {
      MemFileSystem after(stopped);
      if (keep)
        after.cut_power(keep);
      else
        after.kill();
      ++cuts;
      reopen_and_check(after, done, "write " + std::to_string(k) + ", " + name);
      if (HasFailure()) return;
    }
  }
  RecordProperty("crash_points", static_cast<int>(points));
  RecordProperty("power_cuts_and_kills", static_cast<int>(cuts));
}

// A kill in the middle of a change: the checker says that a change waits in the
// journal, the next open says on the bottom line what it does, and afterwards the
// checker says that the file needed recovery.
TEST_F(PowerLoss, ARecoveryIsShownWhileItRunsAndReportedByTheCheckerAfterwards) {
  for (uint64_t k = 1; k <= writes_; ++k) {
    MemFileSystem fs(*base_);
    fs.stop_after(k);
    run_until_stopped(fs);
    fs.kill();
    tagdata::CheckResult waiting;
    tagdata::check_data_file("/mem", "NAMES.DAT", "", &waiting, &fs);
    const auto waits = [](const std::string& n) { return n.find("a change cut short by a crash waits") != std::string::npos; };
    if (std::none_of(waiting.notes.begin(), waiting.notes.end(), waits)) continue;
    EXPECT_TRUE(waiting.findings.empty()) << "checked as the recovery will leave it";
    std::vector<std::string> shown;
    {
      Station s(false, &fs);
      s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
      ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), 0);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "RECOVERING NAMES.DAT AFTER A CRASH");
    tagdata::CheckResult after;
    tagdata::check_data_file("/mem", "NAMES.DAT", "", &after, &fs);
    EXPECT_TRUE(after.findings.empty());
    ASSERT_EQ(after.notes.size(), 1u);
    EXPECT_NE(after.notes[0].find("NAMES.DAT: needed recovery after a crash 1 time; the last, on "), std::string::npos)
        << after.notes[0];
    EXPECT_TRUE(after.notes[0].find(", finished an ADD of record ") != std::string::npos ||
                after.notes[0].find(", finished a PUT of record ") != std::string::npos ||
                after.notes[0].find(", finished a DELETE of record ") != std::string::npos)
        << after.notes[0];
    return;
  }
  ADD_FAILURE() << "no stop left a change waiting";
}

// No crash at all: two stations each save a change, so the journal holds two
// applied records that write the same header. A third station (or the data tool)
// opening the file replays them; the files already hold what they say, so nothing
// is shown, the files are not written, and the checker counts no recovery. Then a
// real power cut that loses the later change's data writes is still repaired.
TEST_F(PowerLoss, OpeningAfterOtherStationsSavedIsNoRecovery) {
  MemFileSystem fs(*base_);
  Station a(false, &fs), b(false, &fs);
  ASSERT_EQ(a.run([&] { SHARE(a.names.file); }), 0);
  ASSERT_EQ(b.run([&] { SHARE(b.names.file); }), 0);
  a.add_name("FROM A");
  b.add_name("FROM B");
  const auto saved = live_records(fs);
  const std::string names_bytes = fs.contents("NAMES.DAT"), key_bytes = fs.contents("NAMES.K01");
  {
    Station c(false, &fs);
    std::vector<std::string> shown;
    c.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(c.run([&] { SHARE(c.names.file); }), 0);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_TRUE(fs.contents("NAMES.DAT") == names_bytes) << "NAMES.DAT was written";
    EXPECT_TRUE(fs.contents("NAMES.K01") == key_bytes) << "NAMES.K01 was written";
    ASSERT_EQ(c.run([&] { CLOSE(c.names.file); }), 0);
  }
  tagdata::CheckResult r;
  tagdata::check_data_file("/mem", "NAMES.DAT", "", &r, &fs);
  EXPECT_TRUE(r.findings.empty());
  EXPECT_TRUE(r.notes.empty()) << r.notes.front();
  EXPECT_EQ(live_records(fs), saved);

  // The same two changes, then a power cut that loses every write the data and key
  // files had not synced (the journal keeps its records and their applied marks).
  MemFileSystem cut(*base_);
  {
    Station x(false, &cut), y(false, &cut);
    x.abandoned = y.abandoned = true;
    ASSERT_EQ(x.run([&] { SHARE(x.names.file); }), 0);
    ASSERT_EQ(y.run([&] { SHARE(y.names.file); }), 0);
    x.add_name("FROM A");
    y.add_name("FROM B");
  }
  const auto pieces = cut.unsynced();
  cut.cut_power([&](size_t i) { return pieces[i].path.find("NAMES.JNL") != std::string::npos; });
  std::vector<std::string> shown;
  {
    Station c(false, &cut);
    c.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(c.run([&] { SHARE(c.names.file); }), 0);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "RECOVERING NAMES.DAT AFTER A POWER CUT");
  EXPECT_TRUE(findings(cut).empty());
  EXPECT_EQ(live_records(cut), saved);
}

// The next station's recovery on a disk that fills up at each of its writes (from the
// first on): it either finishes, or stops with DISK FULL naming the file and leaves
// the change in the journal; once there is room the next station finishes it, and
// nothing that returned is lost.
TEST_F(PowerLoss, AFullDiskAtEveryWriteOfAReplayKeepsTheChangeUntilThereIsRoom) {
  size_t points = 0, stops = 0;
  for (uint64_t k = 1; k <= writes_; ++k) {
    MemFileSystem stopped(*base_);
    stopped.stop_after(k);
    const size_t done = run_until_stopped(stopped);
    std::mt19937 rng(static_cast<unsigned>(k));
    if (k % 2)
      stopped.kill();
    else
      random_cut(stopped, rng);
    const uint64_t replay_writes = recovery_writes(stopped);
    for (uint64_t j = 0; j <= replay_writes; ++j) {
      const std::string what = "write " + std::to_string(k) + ", disk full after replay write " + std::to_string(j);
      MemFileSystem full(stopped);
      if (j == 0) {
        uint64_t used = 0;
        for (const std::string& p : full.paths()) used += full.contents(p).size();
        full.capacity = used;
      } else {
        full.fill_after(j);
      }
      {
        Station s(false, &full);
        s.abandoned = true;
        std::string halt;
        try {
          RuntimeScope scope(s.rt());
          SHARE(s.names.file);
        } catch (const ProgramEnd&) {
          halt = s.halt;
        }
        if (!halt.empty()) {
          ++stops;
          EXPECT_NE(halt.find("ERROR CODE:999 DISK FULL - FREE SOME DISK SPACE"), std::string::npos) << what << halt;
          EXPECT_NE(halt.find("/mem/NAMES."), std::string::npos) << what << halt;
        }
      }
      full.kill();
      full.capacity = 0;
      ++points;
      reopen_and_check(full, done, what);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(stops, 30u);  // (most replays write within the files, which a full disk allows)
  RecordProperty("full_disk_replays", static_cast<int>(points));
  RecordProperty("full_disk_stops", static_cast<int>(stops));
}

// A journal the next station cannot open (another user's, mode 600): that station
// stops at the open naming it and changes nothing; once the journal can be opened,
// the next station finishes the change, and nothing that returned is lost.
TEST_F(PowerLoss, AJournalThatCannotBeOpenedStopsTheNextStationAndLosesNothing) {
  size_t points = 0;
  for (uint64_t k = 1; k <= writes_; k += 3) {
    MemFileSystem fs(*base_);
    fs.stop_after(k);
    const size_t done = run_until_stopped(fs);
    if (k % 2)
      fs.kill();
    else
      fs.cut_power([](size_t i) { return i % 2 == 0; });
    const std::string what = "write " + std::to_string(k);
    const std::string journal = fs.contents("NAMES.JNL"), names = fs.contents("NAMES.DAT"),
                      keys = fs.contents("NAMES.K01");
    fs.deny("NAMES.JNL");
    {
      Station s(false, &fs);
      s.abandoned = true;
      const std::string halt = s.fatal([&] { SHARE(s.names.file); });
      EXPECT_NE(halt.find("/mem/NAMES.JNL :5\r\nERROR CODE:5 ACCESS DENIED\r\n"), std::string::npos) << what << halt;
    }
    fs.kill();
    EXPECT_TRUE(fs.contents("NAMES.JNL") == journal && fs.contents("NAMES.DAT") == names &&
                fs.contents("NAMES.K01") == keys)
        << what << ": a file was changed";
    fs.deny("NAMES.JNL", false);
    ++points;
    reopen_and_check(fs, done, what);
    if (HasFailure()) return;
  }
  RecordProperty("journals_refused", static_cast<int>(points));
}

// One station's file system that dies after its k-th write, as that process would
// be killed, while other stations go on with the same files.
class DyingFiles final : public platform::FileSystem {
 public:
  DyingFiles(MemFileSystem& fs, uint64_t writes) : fs_(fs), left_(writes) {}
  bool dead() const { return dead_; }
  // The process ends: its handles close and its locks go with them.
  void die() {
    dead_ = true;
    for (platform::Handle h : mine_) fs_.close(h);
    mine_.clear();
  }

  platform::DosError open(const std::string& p, platform::Access a, platform::Share s, platform::Handle* h) override {
    return keep(fs_.open(p, a, s, h), h);
  }
  platform::DosError create(const std::string& p, platform::Share s, platform::Handle* h) override {
    return dead_ ? 13 : keep(fs_.create(p, s, h), h);
  }
  platform::DosError close(platform::Handle h) override {
    mine_.erase(h);
    return fs_.close(h);
  }
  platform::DosError read_at(platform::Handle h, uint64_t o, void* b, size_t n, size_t* g) override {
    return dead_ ? 13 : fs_.read_at(h, o, b, n, g);
  }
  platform::DosError write_at(platform::Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    if (dead_) return 13;
    const platform::DosError e = fs_.write_at(h, o, b, n, p);
    if (--left_ == 0) die();
    return e;
  }
  platform::DosError size(platform::Handle h, uint64_t* o) override { return dead_ ? 13 : fs_.size(h, o); }
  platform::DosError truncate(platform::Handle h, uint64_t n) override {
    if (dead_) return 13;
    const platform::DosError e = fs_.truncate(h, n);
    if (--left_ == 0) die();
    return e;
  }
  platform::DosError lock(platform::Handle h, uint64_t o, uint64_t l, bool w) override {
    return dead_ ? 13 : fs_.lock(h, o, l, w);
  }
  platform::DosError unlock(platform::Handle h, uint64_t o, uint64_t l) override { return fs_.unlock(h, o, l); }
  platform::DosError sync(platform::Handle h) override { return dead_ ? 13 : fs_.sync(h); }
  platform::DosError lock_folder(const std::string& f, platform::Handle* h) override {
    return dead_ ? 13 : keep(fs_.lock_folder(f, h), h);
  }
  platform::DosError remove(const std::string& p) override { return dead_ ? 13 : fs_.remove(p); }
  platform::DosError rename(const std::string& a, const std::string& b) override { return dead_ ? 13 : fs_.rename(a, b); }
  bool exists(const std::string& p) override { return !dead_ && fs_.exists(p); }
  bool is_char_device(platform::Handle) override { return false; }
  std::string full_path(const std::string& p) override { return fs_.full_path(p); }
  platform::DosError extended_error() override { return fs_.extended_error(); }

 private:
  platform::DosError keep(platform::DosError e, platform::Handle* h) {
    if (e == 0) mine_.insert(*h);
    return e;
  }
  MemFileSystem& fs_;
  uint64_t left_;
  bool dead_ = false;
  std::set<platform::Handle> mine_;
};

// A station killed at each write of the script, beside a station that goes on: that
// station's next statement finishes the change, and what it reads is whole.
TEST_F(PowerLoss, AStationBesideOneThatDiesFinishesItsChangeAtItsNextStatement) {
  size_t points = 0;
  for (uint64_t k = 1; k <= writes_; k += 3) {
    MemFileSystem fs(*base_);
    Station live(false, &fs);
    ASSERT_EQ(live.run([&] { SHARE(live.names.file); }), 0);
    ASSERT_EQ(live.run([&] { SET(live.names.name_key); }), 0);
    ASSERT_EQ(live.run([&] { NEXT(live.names.file); }), 0);
    DyingFiles dying(fs, k);
    size_t done = 0;
    {
      Station s(false, &dying);
      s.abandoned = true;
      s.rt().layer<FileTable>().checkpoint_every = kCheckpointEvery;
      try {
        RuntimeScope scope(s.rt());
        if (s.run([&] { SHARE(s.names.file); }) == 0)
          for (const Step& step : script_) {
            if (!run_step(s, step)) break;
            ++done;
          }
      } catch (const ProgramEnd&) {
      }
      dying.die();
    }
    if (done == script_.size()) break;
    ++points;
    const std::string what = "killed after write " + std::to_string(k);
    // The live station walks the whole name order: every record, in order, once.
    std::vector<std::string> walked;
    ASSERT_EQ(live.run([&] { SET(live.names.name_key); }), 0) << what;
    while (live.run([&] { NEXT(live.names.file); }) == 0) walked.push_back(live.text(live.names.name));
    const auto live_now = live_records(fs);
    EXPECT_TRUE(live_now == models_[done] || live_now == models_[done + 1]) << what;
    std::vector<std::string> names;
    for (const auto& [n, data] : live_now) {
      std::string name = data.substr(0, 30);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(walked, names) << what;
    live.add_name("AFTER");
    ASSERT_EQ(live.run([&] { CLOSE(live.names.file); }), 0);
    EXPECT_TRUE(findings(fs).empty()) << what;
    if (HasFailure()) return;
  }
  EXPECT_GT(points, 50u);
  RecordProperty("station_deaths", static_cast<int>(points));
}

// The recovery itself stopped at each of its writes, followed by a power cut: the
// next station's recovery finishes the job.
TEST_F(PowerLoss, ARecoveryCutShortIsFinishedByTheNextStation) {
  size_t points = 0;
  for (uint64_t k = 1; k <= writes_; k += 5) {
    MemFileSystem stopped(*base_);
    stopped.stop_after(k);
    const size_t done = run_until_stopped(stopped);
    std::mt19937 rng(static_cast<unsigned>(k));
    random_cut(stopped, rng);
    const uint64_t writes = recovery_writes(stopped);
    for (uint64_t j = 1; j <= writes; ++j) {
      MemFileSystem again(stopped);
      again.stop_after(j);
      {
        Station s(false, &again);
        s.abandoned = true;
        try {
          s.run([&] { SHARE(s.names.file); });
        } catch (const ProgramEnd&) {
        }
      }
      random_cut(again, rng);
      ++points;
      reopen_and_check(again, done, "write " + std::to_string(k) + ", then recovery write " + std::to_string(j));
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(points, 50u);
  RecordProperty("recovery_stops", static_cast<int>(points));
}

}  // namespace
}  // namespace tagset::files::testing
