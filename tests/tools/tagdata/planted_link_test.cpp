// The data tool in a folder where someone else put a link at one of its names: the
// file behind the link is never read or written (as root it would be anyone's), and
// the tool says which name is a link.
#include <sys/stat.h>

#include "fixture.h"

namespace tagset::tagdata::testing {
namespace {

TEST_F(TagdataTest, ALinkAtAnyNameOfTheFilesIsNamedAndNeverFollowed) {
  const std::string secret = dir_ + "/secret";
  import_ok("names", "name,address,city\nAnn Lee,1 Road,Town\n");
  struct Case {
    std::string link;
    std::vector<std::string> command;
    int rc;
    std::string out, err;  // err: its start ("" for anything), or after the report's first line
    bool report;           // a fatal error's report on standard error
  };
  const std::string out_of_check =
      "note: RET_ADDR.DAT: not there (the program creates it at its next start)\n"
      "note: CATEGORY.DAT: not there (the program creates it at its next start)\ntagdata: 1 finding\n";
  const Case cases[] = {
      {"NAMES.DAT", {"export", "names"}, 1, "", "tagdata: NAMES.DAT: NAMES.DAT IS A LINK - NOT USED\n", false},
      {"NAMES.DAT", {"rebuild"}, 1, "tagdata: RET_ADDR.DAT: not there, nothing to rebuild\n"
                                    "tagdata: CATEGORY.DAT: not there, nothing to rebuild\n",
       "tagdata: NAMES.DAT: a link, which is never followed; nothing rebuilt\n", false},
      {"NAMES.DAT", {"check"}, 1,
       "NAMES.DAT: is a link, which is never followed: not read\n"
       "note: NAMES.DAT: read without its header lock (the file would not open for it); a change made meanwhile may show as a finding\n" +
           out_of_check,
       "", false},
      {"NAMES.K01", {"check"}, 1, "NAMES.DAT: its key file NAMES.K01 is a link, which is never followed: not read\n" +
                                      out_of_check, "", false},
      {"NAMES.K01~", {"rebuild"}, 255, "",
       dir_ + "/NAMES.K01~ :96\nERROR CODE:999 NAMES.K01~ IS A LINK - NOT USED\nDOS ERROR :5 ACCESS DENIED\n",
       true},
      {"NAMES.JNL", {"import", "names", "in.csv"}, 255, "",
       dir_ + "/NAMES.JNL :96\nERROR CODE:999 NAMES.JNL IS A LINK - NOT USED\nDOS ERROR :5 ACCESS DENIED\n",
       true},
  };
  write("in.csv", "name\nBob Ray\n");
  for (const Case& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(c.link + " " + c.command[0] + (dangling ? " (dangling)" : ""));
      write(secret, "B's own\n");
      ::chmod(secret.c_str(), 0600);  // a file of root's, as the tool may run as root
      const bool there = std::filesystem::exists(c.link);  // NAMES.K01~ only while a rebuild runs
      const std::string kept = read(c.link);
      if (there) std::filesystem::rename(c.link, "kept");
      std::filesystem::create_symlink(dangling ? dir_ + "/made-by-link" : secret, c.link);
      const Outcome r = tool(c.command);
      EXPECT_EQ(r.rc, c.rc) << r.err;
      EXPECT_EQ(r.out, c.out);
      if (c.report) {
        EXPECT_EQ(r.err.substr(0, 9), "tagdata: ");
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), c.err);  // after the report's first line
      } else {
        EXPECT_EQ(r.err, c.err);
      }
      EXPECT_EQ(read(secret), "B's own\n");
      EXPECT_FALSE(std::filesystem::exists(dir_ + "/made-by-link"));
      std::filesystem::remove(c.link);
      if (there) std::filesystem::rename("kept", c.link);
      ASSERT_EQ(read(c.link), kept);
    }
  }
}

}  // namespace
}  // namespace tagset::tagdata::testing
