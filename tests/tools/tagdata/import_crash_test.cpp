// An import stopped at each of its writes, then killed or cut off from power: after
// the next open either every row is in NAMES.DAT or none, the files are sound, and
// running the import again adds each row exactly once.
#include <random>

#include "platform/mem_files.h"
#include "tests/tools/tagdata/fixture.h"
#include "tools/tagdata/check.h"

namespace tagset::tagdata::testing {
namespace {

using platform::MemFileSystem;

Outcome run_on(MemFileSystem& fs, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Io io{out, err, false, &fs};
  const int rc = tagdata_main(args, io);
  return {rc, out.str(), err.str()};
}

// Rows in NAMES.DAT, by exporting them (which opens the file and so recovers it).
int exported_rows(MemFileSystem& fs) {
  const Outcome r = run_on(fs, {"export", "names", "--order", "record"});
  EXPECT_EQ(r.rc, 0) << r.err;
  return static_cast<int>(std::count(r.out.begin(), r.out.end(), '\n')) - 1;
}

TEST_F(TagdataTest, AnImportStoppedAtAnyWriteIsWholeOrAbsentAndRunAgainAddsEachRowOnce) {
  constexpr int kRows = 300;
  write("one.csv", "name\nFIRST\n");
  std::string csv = "name,city\n";
  for (int i = 0; i < kRows; ++i) csv += "Person " + std::to_string(i) + ",Town " + std::to_string(i % 7) + "\n";
  write("in.csv", csv);
  MemFileSystem base;
  ASSERT_EQ(run_on(base, {"import", "names", "one.csv"}).rc, 0);
  int points = 0;
  for (uint64_t k = 1;; ++k) {
    MemFileSystem stopped(base);
    stopped.stop_after(k);
    const Outcome r = run_on(stopped, {"import", "names", "in.csv"});
    if (!stopped.stopped()) {
      ASSERT_EQ(r.rc, 0) << r.err;
      break;
    }
    ++points;
    std::mt19937 rng(static_cast<unsigned>(k));
    for (int way = 0; way < 3; ++way) {
      MemFileSystem after(stopped);
      if (way == 0) {
        after.kill();
      } else {
        std::vector<bool> keep(after.unsynced().size());
        for (size_t i = 0; i < keep.size(); ++i) keep[i] = way == 2 && rng() % 2;
        after.cut_power([&keep](size_t i) { return keep[i]; });
      }
      const std::string what = "write " + std::to_string(k) + ", way " + std::to_string(way);
      const int rows = exported_rows(after);
      EXPECT_TRUE(rows == 1 || rows == 1 + kRows) << what << ": " << rows << " rows";
      CheckResult check;
      check_data_file("/mem", "NAMES.DAT", "", &check, &after);
      EXPECT_TRUE(check.findings.empty()) << what << ": " << check.findings.front();
      const Outcome again = run_on(after, {"import", "names", "in.csv"});
      EXPECT_EQ(again.rc, 0) << what << again.err;
      EXPECT_EQ(exported_rows(after), 1 + kRows) << what;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(points, 5);  // the journal, its header, the files (the writes of a change are few and large)
}

TEST_F(TagdataTest, AnImportOnAFullDiskSaysSoAndAddsNothing) {
  write("one.csv", "name\nFIRST\n");
  std::string csv = "name\n";
  for (int i = 0; i < 2000; ++i) csv += "Person " + std::to_string(i) + "\n";
  write("in.csv", csv);
  MemFileSystem fs;
  ASSERT_EQ(run_on(fs, {"import", "names", "one.csv"}).rc, 0);
  uint64_t used = 0;
  for (const std::string& p : fs.paths()) used += fs.contents(p).size();
  fs.capacity = used + 100 * 1024;
  const Outcome r = run_on(fs, {"import", "names", "in.csv"});
  EXPECT_EQ(r.rc, kExitAbandoned);
  EXPECT_NE(r.err.find("DISK FULL - FREE SOME DISK SPACE"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ACCESS DENIED"), std::string::npos) << r.err;
  fs.kill();
  fs.capacity = 0;
  EXPECT_EQ(exported_rows(fs), 1);
}

}  // namespace
}  // namespace tagset::tagdata::testing
