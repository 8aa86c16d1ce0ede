// Two Unix users of one group sharing a folder set up as the README says (setgid,
// mode 2770), each with the umask 022 that most accounts have: what one of them makes
// or replaces the other can still use, and a journal the other cannot write stops
// that user's station without losing the change it holds. Made with useradd when the
// tests run as root; skipped, with the reason, otherwise.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/posix_files.h"
#include "tests/deadline.h"
#include "tests/files/dies_after_commit.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;
using files::testing::Station;

class TwoUsersTest : public TagdataTest {
 protected:
  void SetUp() override {
    TagdataTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "two users can only be made by root";
    const std::string id = std::to_string(::getpid());
    group_ = "tgs23g" + id;
    users_ = {"tgs23a" + id, "tgs23b" + id};
    if (!run("groupadd " + group_)) GTEST_SKIP() << "groupadd " << group_ << " failed: no users can be made here";
    made_group_ = true;
    for (const std::string& u : users_) {
      if (!run("useradd -M -N -g " + group_ + " -s /usr/sbin/nologin " + u))
        GTEST_SKIP() << "useradd " << u << " failed: no users can be made here";
      made_.push_back(u);
    }
    gid_ = ::getgrnam(group_.c_str())->gr_gid;
    ASSERT_EQ(::chown(dir_.c_str(), 0, gid_), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 02770), 0);
  }
  void TearDown() override {
    for (const std::string& u : made_) run("userdel " + u);
    if (made_group_) run("groupdel " + group_);
    TagdataTest::TearDown();
  }
  static bool run(const std::string& command) {
    // useradd and groupadd wait for each other's lock on /etc/passwd: a few tries.
    for (int i = 0; i < 20; ++i) {
      if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
      ::usleep(100000);
    }
    return false;
  }
  // Runs `body` as user `who` (0 or 1) with umask 022; its exit code. What it prints
  // goes to the file "said".
  int as(int who, const std::function<int()>& body) {
    const passwd* pw = ::getpwnam(users_[static_cast<size_t>(who)].c_str());
    const uid_t uid = pw->pw_uid;
    fs::remove("said");  // (each user makes it anew)
    const pid_t pid = deadline::fork_child();
    if (pid == 0) {
      if (::setgroups(1, &gid_) != 0 || ::setgid(gid_) != 0 || ::setuid(uid) != 0) _exit(99);
      ::umask(022);
      _exit(body());
    }
    int status = 0;
    if (!deadline::wait_child(pid, &status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int tool_as(int who, const std::vector<std::string>& args) {
    return as(who, [&] {
      const Outcome r = tool(args);
      write("said", r.out + r.err);
      return r.rc;
    });
  }
  static mode_t mode_of(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
  }
  static gid_t group_of(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_gid : 0;
  }

  std::string group_;
  std::vector<std::string> users_, made_;
  bool made_group_ = false;
  gid_t gid_ = 0;
};

// A makes the files; B rebuilds the keys (replacing them); A goes on adding, B
// exporting. Every file either made takes the group's read and write.
TEST_F(TwoUsersTest, WhatOneMemberMakesOrReplacesTheOtherCanStillUse) {
  write("people.csv", "name\nAdams\nBaker\n");
  write("more.csv", "name\nCarter\n");
  ASSERT_EQ(::chmod("people.csv", 0644), 0);
  ASSERT_EQ(::chmod("more.csv", 0644), 0);
  ASSERT_EQ(tool_as(0, {"import", "names", "people.csv"}), 0) << read("said");
  for (const char* f : {"NAMES.DAT", "NAMES.K01", "NAMES.JNL"}) {
    EXPECT_EQ(mode_of(f), 0664u) << f;
    EXPECT_EQ(group_of(f), gid_) << f;
  }
  ASSERT_EQ(tool_as(1, {"rebuild"}), 0) << read("said");
  EXPECT_EQ(mode_of("NAMES.K01"), 0664u);
  EXPECT_EQ(group_of("NAMES.K01"), gid_);
  EXPECT_EQ(tool_as(0, {"import", "names", "more.csv"}), 0) << read("said");
  EXPECT_EQ(tool_as(1, {"export", "names"}), 0) << read("said");
  EXPECT_EQ(read("said"), "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
                          "Adams,,,,,,,,,,,,\r\nBaker,,,,,,,,,,,,\r\nCarter,,,,,,,,,,,,\r\n");
}

// The data and key files the group may write, but NAMES.JNL only its owner A (made
// under an umask of 022 before the group was given the others): A saves a person and
// dies right after the journal has it. B's station stops at the open, naming the
// journal, and `tagdata check` as B says why; B saves nothing over A's change. Once
// the journal is the group's too, B's station finishes A's change and goes on.
TEST_F(TwoUsersTest, AJournalAMemberCannotWriteStopsThatMemberAndKeepsTheOthersChange) {
  write("people.csv", "name\nAdams\nBaker\n");
  ASSERT_EQ(::chmod("people.csv", 0644), 0);
  ASSERT_EQ(tool_as(0, {"import", "names", "people.csv"}), 0) << read("said");
  ASSERT_EQ(::chmod("NAMES.JNL", 0644), 0);
  EXPECT_EQ(as(0, [] {
              platform::PosixFileSystem posix;
              return files::testing::add_and_die(posix, "COMMITTED BY A") ? 0 : 1;
            }),
            0);
  const std::string journal = read("NAMES.JNL");
  EXPECT_EQ(as(1, [] {
              Station s;
              s.abandoned = true;
              const std::string halt = s.fatal([&] { files::SHARE(s.names.file); });
              write("said", halt);
              return 0;
            }),
            0);
  EXPECT_NE(read("said").find("/NAMES.JNL :5\r\nERROR CODE:5 ACCESS DENIED\r\n"), std::string::npos) << read("said");
  EXPECT_EQ(tool_as(1, {"check"}), 1);
  EXPECT_NE(read("said").find("NAMES.DAT: NAMES.JNL cannot be written (access denied): stations of this user stop at "
                              "the open of NAMES.DAT (see who owns it and its mode)\n"),
            std::string::npos)
      << read("said");
  EXPECT_NE(read("said").find("note: NAMES.DAT: a change cut short by a crash waits in NAMES.JNL"), std::string::npos)
      << read("said");
  EXPECT_TRUE(read("NAMES.JNL") == journal);
  ASSERT_EQ(::chmod("NAMES.JNL", 0664), 0);
  write("more.csv", "name\nFROM B\n");
  ASSERT_EQ(::chmod("more.csv", 0644), 0);
  EXPECT_EQ(tool_as(1, {"import", "names", "more.csv"}), 0) << read("said");
  EXPECT_EQ(tool_as(1, {"export", "names"}), 0);
  EXPECT_EQ(read("said"), "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
                          "Adams,,,,,,,,,,,,\r\nBaker,,,,,,,,,,,,\r\nCOMMITTED BY A,,,,,,,,,,,,\r\nFROM B,,,,,,,,,,,,\r\n");
}

}  // namespace
}  // namespace tagset::tagdata::testing
