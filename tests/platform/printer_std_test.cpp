// The standard printer destinations chosen by TRLPRN: a file, the default file,
// and a command that receives each print job on its standard input and runs on its
// own after the job has ended.
#include "platform/printer_std.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_error.h"

namespace tagset::platform {
namespace {

class StandardPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-printer-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static PrinterStatus send(Printer& p, const std::string& bytes) {
    return p.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // Waits for the ended job to finish, for at most `deadline_ms`.
  static JobStatus finished(Printer& p, int deadline_ms = 10000) {
    JobStatus st = p.wait_job(0);
    for (int waited = 0; st.state == JobState::kRunning && waited < deadline_ms; waited += 50) st = p.wait_job(50);
    return st;
  }
  static void job(Printer& p, const std::string& bytes) {
    p.begin_job();
    EXPECT_TRUE(send(p, bytes).ok);
    p.end_job();
  }

  std::string dir;
};

TEST_F(StandardPrinterTest, PathGetsEveryJobAppendedUnchanged) {
  std::ofstream(dir + "/lp") << "old";
  StandardPrinter p(dir + "/lp");
  const std::string raw("\r\n\f\x1b\0\xff", 6);
  EXPECT_TRUE(send(p, raw).ok);
  EXPECT_EQ(read("lp"), "old") << "a job goes out when it ends";
  p.end_job();
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_TRUE(send(p, "next").ok);
  p.end_job();
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_EQ(read("lp"), "old" + raw + "next");
}

// A job larger than what is kept in memory goes through a file in $TMPDIR and comes
// out whole; when there is no room for it there, nothing of it is printed, not even
// the destination made, and the printer says why.
TEST_F(StandardPrinterTest, ABigJobIsSpooledInTmpdirAndOneThatFindsNoRoomPrintsNothingAndSaysWhy) {
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  std::string big;
  for (int i = 0; i < 3 * 65536 + 99; ++i) big += static_cast<char>(i % 251);
  ::mkdir((dir + "/tmp").c_str(), 0700);
  ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
  {
    StandardPrinter p(dir + "/lp");
    job(p, big);
    EXPECT_EQ(finished(p).state, JobState::kIdle);
    EXPECT_EQ(read("lp"), big);
    EXPECT_EQ(p.take_message(), "");
  }
  ::setenv("TMPDIR", (dir + "/full").c_str(), 1);
  for (const std::string& target : {dir + "/lp2", "|cat > '" + dir + "/lp2'"}) {
    SCOPED_TRACE(target);
    StandardPrinter p(target);
    job(p, big);
    EXPECT_EQ(finished(p).state, JobState::kIdle);
    EXPECT_FALSE(std::ifstream(dir + "/lp2"));
    EXPECT_EQ(p.take_message(),
              "The print job cannot be kept in the temporary folder " + dir + "/full: No such file or directory");
    EXPECT_EQ(p.take_message(), "") << "told once";
    job(p, "small");  // kept in memory: printed
    EXPECT_EQ(finished(p).state, JobState::kIdle);
    EXPECT_EQ(read("lp2"), "small");
    ::unlink((dir + "/lp2").c_str());
  }
  old ? ::setenv("TMPDIR", keep.c_str(), 1) : ::unsetenv("TMPDIR");
}

// Without TRLPRN the output is the user's own, in a folder made for it, never in the
// data folder that others share; a link put at its name is refused, while a TRLPRN the
// user names may be one.
TEST_F(StandardPrinterTest, UnsetAppendsToPrinterOutInTheUsersOwnFolderNeverThroughALink) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const std::string keep_data = old_data ? old_data : "";
  ::setenv("XDG_DATA_HOME", (dir + "/own").c_str(), 1);
  {
    StandardPrinter p(std::nullopt);
    EXPECT_EQ(p.target(), dir + "/own/tagset/PRINTER.OUT");
    EXPECT_TRUE(send(p, "a").ok);
    p.end_job();
    EXPECT_TRUE(send(p, "b").ok);
  }  // the last job ends with the printer
  EXPECT_EQ(read("own/tagset/PRINTER.OUT"), "ab");
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/own/tagset").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::ifstream(dir + "/PRINTER.OUT"));  // nothing in the folder the program runs in

  std::ofstream(dir + "/victim") << "mine";
  ASSERT_EQ(::unlink((dir + "/own/tagset/PRINTER.OUT").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/victim").c_str(), (dir + "/own/tagset/PRINTER.OUT").c_str()), 0);
  {
    StandardPrinter p(std::nullopt);
    job(p, ";id>>victim;#");
    const JobStatus refused = finished(p);
    EXPECT_EQ(refused.state, JobState::kFailed);
    EXPECT_EQ(refused.device_error, dos::kDeviceNotReady);
    p.drop_job();
  }
  EXPECT_EQ(read("victim"), "mine");
  {
    StandardPrinter p(dir + "/own/tagset/PRINTER.OUT");  // named by the user: followed
    job(p, "+x");
    EXPECT_EQ(finished(p).state, JobState::kIdle);
  }
  EXPECT_EQ(read("victim"), "mine+x");
  old_data ? ::setenv("XDG_DATA_HOME", keep_data.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(chdir(here), 0);
}

TEST_F(StandardPrinterTest, CommandRunsOncePerJobWithTheWholeJob) {
  StandardPrinter p("|cat >> '" + dir + "/out'; echo run >> '" + dir + "/runs'");
  p.begin_job();
  EXPECT_TRUE(send(p, "one\r\n").ok);
  EXPECT_TRUE(send(p, "two\f").ok);
  p.end_job();
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  job(p, "three");
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  p.end_job();  // no job open: nothing runs
  EXPECT_EQ(p.wait_job(0).state, JobState::kIdle);
  EXPECT_EQ(read("out"), "one\r\ntwo\fthree");
  EXPECT_EQ(read("runs"), "run\nrun\n");
}

TEST_F(StandardPrinterTest, JobBiggerThanThePipeIsFedWhileTheCommandReads) {
  StandardPrinter p("|sleep 0.2; cat > '" + dir + "/out'");
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i % 26);
  job(p, big);
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_EQ(read("out"), big);
}

TEST_F(StandardPrinterTest, FailedCommandJobIsToldAtItsEndAndRetriedWhole) {
  // The first run reads the job and fails; the second prints it.
  const std::string flag = dir + "/ran";
  StandardPrinter p("|if [ -e '" + flag + "' ]; then cat >> '" + dir + "/out'; else touch '" + flag +
                    "'; cat > /dev/null; exit 3; fi");
  job(p, "label one\r\n");
  const JobStatus st = finished(p);
  EXPECT_EQ(st.state, JobState::kFailed);
  EXPECT_EQ(st.device_error, dos::kDeviceNotReady);
  EXPECT_EQ(read("out"), "");
  p.retry_job();
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_EQ(read("out"), "label one\r\n");
  // The next job is a job of its own: nothing of the failed one comes with it.
  job(p, "two");
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_EQ(read("out"), "label one\r\ntwo");
}

TEST_F(StandardPrinterTest, CommandThatStopsReadingOrExitsNonZeroFailsAndSaysWhy) {
  // The reason: the command, the last line of what it wrote to standard error, and how it ended.
  const struct {
    const char* command;
    const char* reason;
  } cases[] = {
      {"|exit 3", "exit 3: exit status 3, before it read the whole job"},
      {"|exit 0", "exit 0: it stopped reading before the end of the job"},
      {"|head -c 10 > /dev/null", "head -c 10 > /dev/null: it stopped reading before the end of the job"},
      {"|cat > /dev/null; printf 'lp: Error - scheduler not responding\\n\\n' >&2; echo lp: No default destination. >&2; exit 1",
       "cat > /dev/null; printf 'lp: Error - scheduler not responding\\n\\n' >&2; echo lp: No default destination. >&2; "
       "exit 1: lp: No default destination. (exit status 1)"},
      {"|cat > /dev/null; printf 'tab\\there\\033[1m' >&2; kill -9 $$", "cat > /dev/null; printf 'tab\\there\\033[1m' >&2; kill -9 $$: "
       "tab here [1m (ended by signal 9 (Killed))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    StandardPrinter p(c.command);
    job(p, std::string(1 << 20, 'z'));
    EXPECT_EQ(finished(p).state, JobState::kFailed);
    EXPECT_EQ(p.failure_reason(), c.reason);
    EXPECT_TRUE(p.destination().command);
    EXPECT_EQ(p.destination().name, std::string(c.command + 1));
    p.drop_job();
    EXPECT_EQ(p.wait_job(0).state, JobState::kIdle);
  }
  // A lot written to standard error does not hold the command up.
  StandardPrinter chatty("|cat > /dev/null; yes error | head -n 200000 >&2; echo last >&2; exit 2");
  job(chatty, "x");
  EXPECT_EQ(finished(chatty).state, JobState::kFailed);
  EXPECT_EQ(chatty.failure_reason().substr(chatty.failure_reason().size() - 22), ": last (exit status 2)");
}

TEST_F(StandardPrinterTest, DroppingARunningCommandEndsItAndWhatItStarted) {
  StandardPrinter p("|echo $$ > '" + dir + "/pid'; sleep 40; echo late > '" + dir + "/late'");
  job(p, "x");
  EXPECT_EQ(p.wait_job(300).state, JobState::kRunning);
  const auto start = std::chrono::steady_clock::now();
  p.drop_job();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(p.wait_job(0).state, JobState::kIdle);
  const pid_t shell = static_cast<pid_t>(std::stol(read("pid")));
  EXPECT_NE(::kill(shell, 0), 0);
  EXPECT_EQ(read("late"), "");
}

TEST_F(StandardPrinterTest, AFileThatCannotBeWrittenFailsTheJobWithTheReasonAndRetryPrintsItOnceItCan) {
  StandardPrinter p(dir + "/no/lp");
  EXPECT_FALSE(p.destination().command);
  EXPECT_EQ(p.destination().name, dir + "/no/lp");
  job(p, "label");
  const JobStatus st = finished(p);
  EXPECT_EQ(st.state, JobState::kFailed);
  EXPECT_EQ(st.device_error, dos::kDeviceNotReady);
  EXPECT_EQ(p.failure_reason(), dir + "/no/lp: No such file or directory");
  // A full device takes what it can and says why the rest failed.
  StandardPrinter full("/dev/full");
  job(full, "x");
  EXPECT_EQ(finished(full).state, JobState::kFailed);
  EXPECT_EQ(full.failure_reason(), "/dev/full: No space left on device");
  full.drop_job();
  ASSERT_EQ(::mkdir((dir + "/no").c_str(), 0700), 0);
  p.retry_job();
  EXPECT_EQ(finished(p).state, JobState::kIdle);
  EXPECT_EQ(read("no/lp"), "label");
}

// A file that stops taking bytes part of the way (here: the largest file size allowed
// the process) fails the job; a retry sends it what it has not taken, so that nothing
// is lost or printed twice. In a process of its own, which the limit would hinder.
TEST_F(StandardPrinterTest, AFileThatStopsPartOfTheWayGetsTheRestOnRetry) {
  std::ofstream(dir + "/lp") << "old";
  std::string labels;
  for (int i = 0; i < 40; ++i) labels += "label " + std::to_string(i) + "\r\n";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{100, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    StandardPrinter p(dir + "/lp");
    p.begin_job();
    send(p, labels);
    p.end_job();
    const JobState first = finished(p).state;
    const std::string part = read("lp");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    p.retry_job();
    const JobState second = finished(p).state;
    ::_exit(first != JobState::kFailed ? 1 : part != "old" + labels.substr(0, 97) ? 2 : second != JobState::kIdle ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the job did not fail, 2: not cut at the limit, 3: the retry failed";
  EXPECT_EQ(read("lp"), "old" + labels);
}

}  // namespace
}  // namespace tagset::platform
