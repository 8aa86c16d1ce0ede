// Working beside other stations: imports running at once, and rebuild refusing a
// file that a station has open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "files/data_format.h"
#include "platform/posix_files.h"
#include "tests/deadline.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;
using files::testing::Station;

TEST_F(TagdataTest, EightImportsAtOnceAddEveryRowExactlyOnce) {
  constexpr int kImports = 8, kRows = 40;
  for (int p = 0; p < kImports; ++p) {
    std::string csv = "name,city\n";
    for (int i = 0; i < kRows; ++i) csv += "\"Person" + std::to_string(i) + ", From" + std::to_string(p) + "\",Town\n";
    write("in" + std::to_string(p) + ".csv", csv);
  }
  std::vector<pid_t> children;
  for (int p = 0; p < kImports; ++p) {
    const pid_t pid = deadline::fork_child();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const Outcome r = tool({"import", "names", "in" + std::to_string(p) + ".csv"});
      _exit(r.rc);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_TRUE(deadline::wait_child(pid, &status)) << "an import did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::map<std::string, int> seen;
  std::istringstream lines(exported("names"));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) ++seen[line];
  EXPECT_EQ(seen.size(), static_cast<size_t>(kImports * kRows));
  for (const auto& [row, n] : seen) EXPECT_EQ(n, 1) << row;
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 0) << check.out;
}

// The same file imported by several at once: each looks its rows up before it writes
// and again, under the lock, where another has added records of those names since;
// so every row goes in once, whichever import adds it.
TEST_F(TagdataTest, TheSameFileImportedSixTimesAtOnceAddsEveryRowOnce) {
  constexpr int kImports = 6, kRows = 300;
  std::string csv = "name,city\n";
  for (int i = 0; i < kRows; ++i) csv += "\"Same" + std::to_string(i % 50) + ", Person\",Town" + std::to_string(i) + "\n";
  write("same.csv", csv);
  std::vector<pid_t> children;
  for (int p = 0; p < kImports; ++p) {
    const pid_t pid = deadline::fork_child();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const Outcome r = tool({"import", "names", "same.csv"});
      std::ofstream("out" + std::to_string(p) + ".txt") << r.out;
      _exit(r.rc);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_TRUE(deadline::wait_child(pid, &status)) << "an import did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  int added = 0;
  for (int p = 0; p < kImports; ++p) {
    const std::string out = read("out" + std::to_string(p) + ".txt");
    added += std::stoi(out.substr(out.find("tagdata: ") + 9));
  }
  EXPECT_EQ(added, kRows);
  std::map<std::string, int> seen;
  std::istringstream lines(exported("names"));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) ++seen[line];
  EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
  for (const auto& [row, n] : seen) EXPECT_EQ(n, 1) << row;
}

// The same people in two forms ("Person7, Pat" at 7 Elm Street, "Pat Person7" at 7 ELM
// ST), imported by several at once: the one that writes last finds, under the lock,
// the people the others added meanwhile, so each person goes in once.
TEST_F(TagdataTest, OnePersonInTwoFormsImportedByManyAtOnceGoesInOnce) {
  constexpr int kImports = 6, kPeople = 300;
  std::string a = "name,address,city,state,zip\n", b = a;
  for (int i = 0; i < kPeople; ++i) {
    const std::string n = std::to_string(i);
    a += "\"Person" + n + ", Pat\"," + n + " Elm Street,Springfield,IL,62701\n";
    b += "Pat Person" + n + "," + n + " ELM ST,Springfield,IL,62701-0001\n";
  }
  write("a.csv", a);
  write("b.csv", b);
  std::vector<pid_t> children;
  for (int p = 0; p < kImports; ++p) {
    const pid_t pid = deadline::fork_child();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(tool({"import", "names", p % 2 ? "b.csv" : "a.csv"}).rc);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_TRUE(deadline::wait_child(pid, &status)) << "an import did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::map<int, int> people;
  std::istringstream lines(exported("names"));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) ++people[std::stoi(line.substr(line.find("Person") + 6))];
  EXPECT_EQ(people.size(), static_cast<size_t>(kPeople));
  for (const auto& [n, times] : people) EXPECT_EQ(times, 1) << "Person" << n;
  EXPECT_EQ(tool({"check"}).rc, 0);
}

TEST_F(TagdataTest, RebuildRefusesAFileAStationHasOpenAndRestoresKeysOtherwise) {
  import_ok("categories", "number,name\n1,A\n2,B\n");
  import_ok("names", "name\nOne\nTwo\n");
  import_ok("returns", "name\nHome\n");
  fs::remove("NAMES.K01");
  {
    Station s;
    ASSERT_EQ(s.run([&] { files::SHARE(s.cat.file); }), 0);
    const Outcome r = tool({"rebuild"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("CATEGORY.DAT: in use at another station"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("NAMES.DAT: key files rebuilt"), std::string::npos) << r.out;
  }
  const std::string keys = read("CATEGORY.K01");
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  const Outcome r = tool({"rebuild", ".."});
  EXPECT_EQ(r.rc, 0) << r.err;
  fs::current_path("..");
  EXPECT_EQ(read("CATEGORY.K01"), keys);
  EXPECT_EQ(tool({"check"}).rc, 0);
  EXPECT_EQ(exported("names"),
            "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
            "One,,,,,,,,,,,,\r\nTwo,,,,,,,,,,,,\r\n");
}

// SIGTERM while the rows go in: the import ends (255) having added none of them; run
// again it adds them all, and a third time none again (they are there already).
// A lock that another process holds: a writer (import) gives up after --wait with a
// message naming the file and the lock, and leaves the file as it was; a reader
// (export) waits only for a writer, never for another reader; the checker reads on
// without the lock and says so; a folder lock held elsewhere stops only what makes files.
TEST_F(TagdataTest, ALockHeldElsewhereIsWaitedForUntilWaitThenGivenUp) {
  import_ok("names", "name\nOne\n");
  write("more.csv", "name\nTwo\n");
  const std::string one = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\nOne,,,,,,,,,,,,\r\n";
  auto ends_with = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  const std::string gave_up = "NAMES.DAT: its header lock (byte 0) is held by another process; gave up ";
  platform::PosixFileSystem other;
  platform::Handle h = -1;
  ASSERT_EQ(other.open("NAMES.DAT", platform::Access::kReadWrite, platform::Share::kDenyNone, &h), 0);
  ASSERT_EQ(other.lock_shared(h, files::kOpenLockAt, 1), 0);  // the mark of a station that has it open

  ASSERT_EQ(other.lock(h, 0, 1, false), 0);  // in the middle of a change
  Outcome r = tool({"import", "names", "more.csv", "--wait", "1"});
  EXPECT_EQ(r.rc, kExitAbandoned);
  EXPECT_TRUE(ends_with(r.err, gave_up + "after 1 second (--wait SECONDS waits longer)\n")) << r.err;
  r = tool({"export", "names", "--wait", "0"});
  EXPECT_EQ(r.rc, kExitAbandoned);
  EXPECT_TRUE(ends_with(r.err, gave_up + "at once (--wait SECONDS waits longer)\n")) << r.err;
  r = tool({"check", "--wait", "1"});
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("note: NAMES.DAT: its header lock (byte 0) was held by another process for 1 second; read "
                       "without it, so a change made meanwhile may show as a finding\n"),
            std::string::npos)
      << r.out;

  ASSERT_EQ(other.lock_shared(h, 0, 1), 0);  // reading
  r = tool({"export", "names", "--order", "record", "--wait", "0"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, one);
  r = tool({"import", "names", "more.csv", "--wait", "0"});
  EXPECT_EQ(r.rc, kExitAbandoned);
  EXPECT_TRUE(ends_with(r.err, gave_up + "at once (--wait SECONDS waits longer)\n")) << r.err;
  ASSERT_EQ(other.unlock(h, 0, 1), 0);
  other.close(h);
  EXPECT_EQ(exported("names", "record"), one);

  platform::Handle folder = -1;
  ASSERT_EQ(other.lock_folder(".", &folder), 0);
  EXPECT_EQ(exported("names", "record"), one);
  write("cats.csv", "number,name\n3,C\n");
  r = tool({"import", "categories", "cats.csv", "--wait", "1"});  // CATEGORY.DAT is to be made
  EXPECT_EQ(r.rc, kExitAbandoned);
  EXPECT_TRUE(ends_with(r.err, ": the folder's lock is held by another process; gave up after 1 second (--wait "
                               "SECONDS waits longer)\n"))
      << r.err;
  other.close(folder);
  EXPECT_EQ(tool({"import", "names", "more.csv"}).rc, 0);
  EXPECT_EQ(tool({"check"}).rc, 0);
}

// Ctrl-C and SIGTERM end an import under way with a message and 128 + the signal's
// number, its transaction dropped; run again, it adds every row once.
TEST_F(TagdataTest, AnImportEndedByASignalAddsNothingAndRunAgainAddsEveryRowOnce) {
  constexpr int kRows = 20000;
  std::string csv = "name\n";
  for (int i = 0; i < kRows; ++i) csv += "Person " + std::to_string(i) + "\n";
  write("in.csv", csv);
  for (const auto& [sig, name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}}) {
    std::filesystem::remove("import.err");
    const pid_t pid = deadline::fork_child();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ostringstream out;
      std::ofstream err("import.err");
      err << std::unitbuf;
      Io io{out, err, true};
      _exit(tagdata_main({"import", "names", "in.csv"}, io));
    }
    // Once it says how far it got, ask it to end.
    const auto started = [] { return read("import.err").find("rows done") != std::string::npos; };
    ASSERT_TRUE(deadline::wait_until(started)) << "the import showed no progress";
    kill(pid, sig);
    int status = 0;
    ASSERT_TRUE(deadline::wait_child(pid, &status)) << "the import did not end on " << name;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    const std::string err = read("import.err");
    EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1),
              std::string("tagdata: stopped by ") + name + "; nothing was imported\n");
    EXPECT_EQ(exported("names", "record"), "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n");
  }
  const Outcome again = tool({"import", "names", "in.csv"});
  ASSERT_EQ(again.rc, 0) << again.err;
  EXPECT_NE(again.err.find("tagdata: 1000 of 20000 rows done"), std::string::npos) << again.err;
  const Outcome third = tool({"import", "names", "in.csv"});
  ASSERT_EQ(third.rc, 0) << third.err;
  EXPECT_NE(third.out.find("0 records added to NAMES.DAT (20000 rows are in the file already"), std::string::npos)
      << third.out;
  const std::string all = exported("names", "record");
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), kRows + 1);
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 0) << check.out;
}

}  // namespace
}  // namespace tagset::tagdata::testing
