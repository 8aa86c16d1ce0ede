// A journal that cannot be opened (another user's file of mode 600, a folder that
// takes no new file) stops the open, naming the journal and why; the change it holds
// waits there, untouched, for a station that can open it.
#include "platform/mem_files.h"

#include "dies_after_commit.h"
#include "fixture.h"
#include "read_only_files.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

TEST(JournalOpen, AJournalThatCannotBeOpenedOrMadeStopsTheOpenAndKeepsItsChange) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "the journal missing and not to be made" : "the journal there and not to be opened");
    MemFileSystem fs;
    seed_names(&fs, 5);
    if (missing) {
      ASSERT_EQ(fs.remove("NAMES.JNL"), 0);
    } else {
      // Another station commits a person and dies before the data file has it.
      ASSERT_TRUE(add_and_die(fs, "COMMITTED"));
      fs.kill();
    }
    const std::string journal = fs.contents("NAMES.JNL"), names = fs.contents("NAMES.DAT");
    fs.deny("NAMES.JNL");
    {
      Station s(false, &fs);
      s.abandoned = true;
      const std::string halt = s.fatal([&] { SHARE(s.names.file); });
      EXPECT_NE(halt.find("/mem/NAMES.JNL :5\r\nERROR CODE:5 ACCESS DENIED\r\n"), std::string::npos) << halt;
      fs.kill();
    }
    EXPECT_TRUE(fs.contents("NAMES.JNL") == journal);
    EXPECT_TRUE(fs.contents("NAMES.DAT") == names);
    fs.deny("NAMES.JNL", false);
    Station s(false, &fs);
    std::vector<std::string> shown;
    s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone) << s.halt;
    EXPECT_EQ(s.names_in_order().size(), missing ? 5u : 6u);
    EXPECT_EQ(shown, missing ? std::vector<std::string>{}
                             : std::vector<std::string>{"RECOVERING NAMES.DAT AFTER A CRASH"});
  }
}

// The files where this station may only read them: it opens them read-only (67), with
// no journal of its own, and says that a change waits which it cannot finish.
TEST(JournalOpen, AStationThatMayOnlyReadSaysThatAChangeWaitsItCannotFinish) {
  MemFileSystem fs;
  seed_names(&fs, 0);
  ASSERT_TRUE(add_and_die(fs, "COMMITTED"));
  fs.kill();
  ReadOnlyFiles reading(fs);
  Station s(false, &reading);
  std::vector<std::string> shown;
  s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
  EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrFileOpenedReadOnly);
  EXPECT_EQ(shown, std::vector<std::string>{"NAMES.JNL: A CHANGE WAITS THAT A READ-ONLY STATION CANNOT FINISH"});
}

}  // namespace
}  // namespace tagset::files::testing
