// A station that opens a file beside another that has it open replays nothing of
// the journal (the other station's changes are in the files), yet it still checks
// the key files against the journal, and a change that a dead station left in the
// journal and that cannot be finished for want of room waits there whole.
#include "platform/mem_files.h"

#include "dies_after_commit.h"
#include "fixture.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

uint64_t used(const MemFileSystem& fs) {
  uint64_t n = 0;
  for (const std::string& p : fs.paths()) n += fs.contents(p).size();
  return n;
}

TEST(OpenBeside, AKeyFileFromElsewhereIsFoundBesideAStationThatHasTheFileOpen) {
  MemFileSystem here, there;
  seed_names(&here, 340, 1000);
  seed_names(&there, 40, 1000);
  Station a(false, &here);
  a.abandoned = true;
  ASSERT_EQ(a.run([&] { SHARE(a.names.file); }), kErrNone);
  a.add_name("ADDED BY A");  // the key file's header now is one a record of the journal wrote
  {
    Station b(false, &here);
    b.abandoned = true;
    ASSERT_EQ(b.run([&] { SHARE(b.names.file); }), kErrNone);
    const std::vector<std::string> names = b.names_in_order();
    ASSERT_EQ(names.size(), 341u);
    EXPECT_EQ(names.front(), "ADDED BY A");
    ASSERT_EQ(b.run([&] { CLOSE(b.names.file); }), kErrNone);
  }
  here.put("NAMES.K01", there.contents("NAMES.K01"));  // copied over it from another folder
  Station c(false, &here);
  c.abandoned = true;
  std::vector<std::string> shown;
  c.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
  EXPECT_EQ(c.run([&] { SHARE(c.names.file); }), kErrRebuildKeys);
  EXPECT_EQ(shown, std::vector<std::string>{"NAMES.K01 IS NOT THE KEY FILE OF THIS NAMES.DAT: IT IS BUILT AGAIN"});
}

TEST(OpenBeside, AChangeADeadStationLeftThatFindsNoRoomWaitsWholeUntilThereIsRoom) {
  MemFileSystem fs;
  seed_names(&fs, 5);
  Station a(false, &fs);
  a.abandoned = true;
  ASSERT_EQ(a.run([&] { SHARE(a.names.file); }), kErrNone);
  {
    // Beside A, B commits a person and dies before the data file has it.
    DiesAfterCommit dying(fs);
    Station b(false, &dying);
    b.abandoned = true;
    ASSERT_EQ(b.run([&] { SHARE(b.names.file); }), kErrNone);
    dying.arm();
    try {
      b.add_name("CUT SHORT");
    } catch (const ProgramEnd&) {
    }
    ASSERT_TRUE(dying.dead());
    dying.end();
  }
  fs.capacity = used(fs);  // the person's record needs room the disk no longer has
  const std::string journal = fs.contents("NAMES.JNL"), names = fs.contents("NAMES.DAT"),
                    keys = fs.contents("NAMES.K01");
  // A's next change first finishes B's: without room it stops, and leaves it all.
  const std::string halt = a.fatal([&] {
    a.set(a.names.record, "");
    a.set(a.names.name, "BY A");
    ADD(a.names.file);
  });
  EXPECT_EQ(halt.substr(halt.find("\r\n") + 2),
            "/mem/NAMES.DAT\r\nERROR CODE:999 DISK FULL - FREE SOME DISK SPACE\r\n"
            "DOS ERROR :39 INSUFFICIENT DISK SPACE\r\n");
  fs.kill();
  EXPECT_TRUE(fs.contents("NAMES.JNL") == journal) << "the journal was changed";
  EXPECT_TRUE(fs.contents("NAMES.DAT") == names) << "NAMES.DAT was changed";
  EXPECT_TRUE(fs.contents("NAMES.K01") == keys) << "NAMES.K01 was changed";
  fs.capacity = 0;
  Station c(false, &fs);
  std::vector<std::string> shown;
  c.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
  ASSERT_EQ(c.run([&] { SHARE(c.names.file); }), kErrNone) << c.halt;
  EXPECT_EQ(c.names_in_order(),
            (std::vector<std::string>{"CUT SHORT", "NAME 10", "NAME 11", "NAME 12", "NAME 13", "NAME 14"}));
  EXPECT_EQ(shown, std::vector<std::string>{"RECOVERING NAMES.DAT AFTER A CRASH"});
}

}  // namespace
}  // namespace tagset::files::testing
