// NAMES.JNL as the folder has it: no regular file (a folder, a link, a FIFO), or a
// file made enormous. A station stops at the open and names it; `tagdata check`
// reports it and never waits on a FIFO; a journal far longer than its records is read
// only as far as they go, and gives its room back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/deadline.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;
using files::testing::Station;

class JournalFileTest : public TagdataTest {
 protected:
  // `tagdata check` in a child, which must end within the deadline.
  static Outcome check_in_child() {
    const pid_t pid = deadline::fork_child();
    if (pid == 0) {
      const Outcome r = tool({"check"});
      std::ofstream("check.out") << r.out;
      _exit(r.rc);
    }
    int status = 0;
    if (!deadline::wait_child(pid, &status)) return {-1, "check did not end", ""};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("check.out"), ""};
  }
};

TEST_F(JournalFileTest, AJournalThatIsNoFileStopsTheOpenAndCheckSaysSoWithoutWaiting) {
  import_ok("names", "name\nAdams\nBaker\n");
  // A link or a FIFO is refused by the open itself, as any name of the folder is; a
  // folder is said to be one.
  const std::string refused_link =
      " :96\r\nERROR CODE:999 NAMES.JNL IS A LINK - NOT USED\r\nDOS ERROR :5 ACCESS DENIED\r\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string halt;  // the halt's report after the journal's path
    const char* kind;  // the checker's
  } cases[] = {
      {"a folder", [] { fs::create_directory("NAMES.JNL"); },
       "\r\nERROR CODE:999 THE JOURNAL IS A FOLDER, NOT A FILE\r\nDOS ERROR :0 \r\n", "is a folder, not a file"},
      {"a dangling link", [] { fs::create_symlink("gone/NAMES.JNL", "NAMES.JNL"); }, refused_link,
       "is a link, which is never followed"},
      {"a link to a file", [] { write("elsewhere", ""); fs::create_symlink("elsewhere", "NAMES.JNL"); }, refused_link,
       "is a link, which is never followed"},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("NAMES.JNL", 0666), 0); },
       " :97\r\nERROR CODE:999 NAMES.JNL IS NOT A PLAIN FILE\r\nDOS ERROR :5 ACCESS DENIED\r\n", "is not a plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("NAMES.JNL");
    c.make();
    const Outcome r = check_in_child();
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, std::string("NAMES.DAT: NAMES.JNL ") + c.kind +
                         ": no station can open NAMES.DAT until it is taken away\n"
                         "note: RET_ADDR.DAT: not there (the program creates it at its next start)\n"
                         "note: CATEGORY.DAT: not there (the program creates it at its next start)\n"
                         "tagdata: 1 finding\n");
    Station s;
    s.abandoned = true;
    const std::string halt = s.fatal([&] { files::SHARE(s.names.file); });
    EXPECT_EQ(halt.substr(halt.find("\r\n") + 2), dir_ + "/NAMES.JNL" + c.halt);
  }
  fs::remove_all("NAMES.JNL");
  fs::remove("elsewhere");
  EXPECT_EQ(tool({"check"}).rc, 0);
  EXPECT_EQ(exported("names"), "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
                               "Adams,,,,,,,,,,,,\r\nBaker,,,,,,,,,,,,\r\n");
}

// A journal grown to 64 GiB (sparse: a length set by hand, or a file system's fault):
// check reads its records and nothing more, a station works as ever, and the first
// checkpoint gives the room back.
TEST_F(JournalFileTest, ASparseJournalOf64GiBIsReadOnlyAsFarAsItsRecordsAndShrunkAtTheCheckpoint) {
  import_ok("names", "name\nAdams\nBaker\n");
  fs::resize_file("NAMES.JNL", uint64_t{64} << 30);
  const Outcome r = check_in_child();
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("the files are sound"), std::string::npos) << r.out;
  {
    Station s;
    ASSERT_EQ(s.run([&] { files::SHARE(s.names.file); }), 0) << s.halt;
    s.add_name("CARTER");
    ASSERT_EQ(s.run([&] { files::CLOSE(s.names.file); }), 0);
  }
  EXPECT_EQ(fs::file_size("NAMES.JNL"), 64u * 1024);
  EXPECT_EQ(exported("names"), "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
                               "Adams,,,,,,,,,,,,\r\nBaker,,,,,,,,,,,,\r\nCARTER,,,,,,,,,,,,\r\n");
}

}  // namespace
}  // namespace tagset::tagdata::testing
