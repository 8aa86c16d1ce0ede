// The in-memory file system: sharing between handles, and what a power cut leaves.
#include "platform/mem_files.h"

#include <gtest/gtest.h>

namespace tagset::platform {
namespace {

std::string write(MemFileSystem& fs, Handle h, uint64_t at, const std::string& s) {
  size_t put = 0;
  EXPECT_EQ(fs.write_at(h, at, s.data(), s.size(), &put), 0);
  EXPECT_EQ(put, s.size());
  return s;
}

TEST(MemFiles, ShareModesAndLocksWorkBetweenHandlesAsBetweenProcesses) {
  MemFileSystem fs;
  fs.put("F.DAT", "x");
  struct Case {
    Access a1;
    Share s1;
    Access a2;
    Share s2;
    bool admitted;
  };
  const Case cases[] = {
      {Access::kReadWrite, Share::kDenyNone, Access::kReadWrite, Share::kDenyNone, true},
      {Access::kReadWrite, Share::kDenyWrite, Access::kReadWrite, Share::kDenyNone, false},
      {Access::kReadWrite, Share::kDenyWrite, Access::kRead, Share::kDenyNone, true},
      {Access::kReadWrite, Share::kDenyNone, Access::kReadWrite, Share::kDenyWrite, false},
      {Access::kRead, Share::kDenyNone, Access::kReadWrite, Share::kDenyWrite, true},
      {Access::kReadWrite, Share::kDenyAll, Access::kRead, Share::kDenyNone, false},
  };
  for (const Case& c : cases) {
    Handle a = -1, b = -1;
    ASSERT_EQ(fs.open("F.DAT", c.a1, c.s1, &a), 0);
    const DosError e = fs.open("/mem/./F.DAT", c.a2, c.s2, &b);
    EXPECT_EQ(e == 0, c.admitted);
    if (!c.admitted) {
      EXPECT_EQ(fs.extended_error(), dos::kSharingViolation);
    }
    if (b >= 0) fs.close(b);
    fs.close(a);
  }
  Handle a = -1, b = -1, dir = -1, dir2 = -1;
  ASSERT_EQ(fs.open("F.DAT", Access::kReadWrite, Share::kDenyNone, &a), 0);
  ASSERT_EQ(fs.open("F.DAT", Access::kReadWrite, Share::kDenyNone, &b), 0);
  ASSERT_EQ(fs.lock(a, 0, 1, true), 0);
  EXPECT_EQ(fs.lock(b, 0, 1, true), dos::kAccessDenied);  // would wait for another handle: refused
  EXPECT_EQ(fs.extended_error(), dos::kLockViolation);
  EXPECT_EQ(fs.lock(b, 1, 1, false), 0);
  fs.close(a);  // closing gives the lock up
  EXPECT_EQ(fs.lock(b, 0, 1, true), 0);
  ASSERT_EQ(fs.lock_folder(".", &dir), 0);
  EXPECT_EQ(fs.lock_folder("/mem", &dir2), dos::kAccessDenied);
  fs.close(dir);
  EXPECT_EQ(fs.lock_folder("/mem", &dir2), 0);
  // A renamed file is the same file to the handles that have it open.
  ASSERT_EQ(fs.rename("F.DAT", "G.DAT"), 0);
  write(fs, b, 1, "y");
  EXPECT_EQ(fs.contents("G.DAT"), "xy");
  EXPECT_FALSE(fs.exists("F.DAT"));
}

TEST(MemFiles, APowerCutKeepsWhatWasSyncedAndTheChosenSectorsOfTheRest) {
  MemFileSystem fs;
  Handle h = -1;
  ASSERT_EQ(fs.create("J", Share::kDenyNone, &h), 0);
  write(fs, h, 0, std::string(100, 'a'));
  ASSERT_EQ(fs.sync(h), 0);
  write(fs, h, 400, std::string(700, 'b'));  // sectors 0, 1 and 2: three pieces
  ASSERT_EQ(fs.truncate(h, 1000), 0);
  const auto pieces = fs.unsynced();
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].offset, 400u);
  EXPECT_EQ(pieces[0].length, 112u);
  EXPECT_EQ(pieces[1].length, 512u);
  EXPECT_EQ(pieces[2].length, 76u);
  EXPECT_TRUE(pieces[3].truncation);

  struct Case {
    std::vector<bool> keep;
    std::string expect;
  };
  const std::string synced(100, 'a');
  const Case cases[] = {
      {{false, false, false, false}, synced},
      {{true, true, true, true}, synced + std::string(300, '\0') + std::string(600, 'b')},
      {{false, true, false, false}, synced + std::string(412, '\0') + std::string(512, 'b')},
      {{true, false, true, false}, synced + std::string(300, '\0') + std::string(112, 'b') + std::string(512, '\0') +
                                       std::string(76, 'b')},
  };
  for (const Case& c : cases) {
    MemFileSystem copy = fs;
    copy.cut_power([&](size_t i) { return c.keep[i]; });
    EXPECT_EQ(copy.contents("J"), c.expect);
    EXPECT_EQ(copy.open_handles(), 0);
    EXPECT_TRUE(copy.unsynced().empty());
  }
}

TEST(MemFiles, TheWorldStopsAfterTheChosenWriteAndADiskFillsUp) {
  MemFileSystem fs;
  Handle h = -1;
  ASSERT_EQ(fs.create("D", Share::kDenyNone, &h), 0);
  fs.stop_after(2);
  write(fs, h, 0, "one");
  write(fs, h, 3, "two");
  EXPECT_TRUE(fs.stopped());
  size_t put = 9;
  EXPECT_NE(fs.write_at(h, 6, "six", 3, &put), 0);
  EXPECT_EQ(put, 0u);
  char buf[8];
  EXPECT_NE(fs.read_at(h, 0, buf, 3, &put), 0);
  fs.kill();  // the processes end; the page cache keeps what they wrote
  EXPECT_FALSE(fs.stopped());
  EXPECT_EQ(fs.contents("D"), "onetwo");
  EXPECT_EQ(fs.open_handles(), 0);

  fs.capacity = 10;
  ASSERT_EQ(fs.open("D", Access::kReadWrite, Share::kDenyNone, &h), 0);
  EXPECT_EQ(fs.write_at(h, 6, "seven", 5, &put), dos::kDiskFull);
  EXPECT_EQ(put, 4u);
  EXPECT_EQ(fs.contents("D"), "onetwoseve");
}

// Links as another user of a shared folder plants them: refused as on the disk.
TEST(MemFiles, ALinkIsRefusedByOpenAndCreateAndTakenItselfByRenameAndRemove) {
  MemFileSystem fs;
  fs.put("/home/b/secret", "B's own");
  fs.put_link("NAMES.JNL", "/home/b/secret");
  Handle h = -1;
  EXPECT_TRUE(fs.exists("NAMES.JNL"));
  EXPECT_EQ(fs.open("NAMES.JNL", Access::kRead, Share::kDenyNone, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.extended_error(), dos::kLinkRefused);
  EXPECT_EQ(fs.create("NAMES.JNL", Share::kDenyWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.extended_error(), dos::kLinkRefused);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(fs.contents("/home/b/secret"), "B's own");
  // A file renamed over the link replaces the link; a link renamed stays a link.
  fs.put("NAMES.K01~", "tree");
  ASSERT_EQ(fs.rename("NAMES.K01~", "NAMES.JNL"), dos::kOk);
  EXPECT_FALSE(fs.is_link("NAMES.JNL"));
  EXPECT_EQ(fs.contents("NAMES.JNL"), "tree");
  fs.put_link("A", "/home/b/secret");
  ASSERT_EQ(fs.rename("A", "B"), dos::kOk);
  EXPECT_TRUE(fs.is_link("B"));
  EXPECT_FALSE(fs.exists("A"));
  ASSERT_EQ(fs.remove("B"), dos::kOk);
  EXPECT_FALSE(fs.exists("B"));
  EXPECT_EQ(fs.contents("/home/b/secret"), "B's own");
}

}  // namespace
}  // namespace tagset::platform
