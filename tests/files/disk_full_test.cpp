// A full disk is reported as such, naming the file, and leaves what was committed.
#include "platform/mem_files.h"

#include "fixture.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

size_t live(const MemFileSystem& fs) {
  const std::string raw = fs.contents("NAMES.DAT");
  const auto* h = reinterpret_cast<const uint8_t*>(raw.data());
  return get_u32(h + 5) - get_u32(h + 9);
}

uint64_t used(const MemFileSystem& fs) {
  uint64_t n = 0;
  for (const std::string& p : fs.paths()) n += fs.contents(p).size();
  return n;
}

TEST(DiskFull, AnAddOnAFullDiskSaysSoAndWhatWasSavedStays) {
  MemFileSystem fs;
  {
    Station s(false, &fs);
    ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  }
  Station s(false, &fs);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  // Room for a few hundred more records: the disk fills up somewhere in a change.
  fs.capacity = used(fs) + 60 * 1024;
  std::string halt;
  size_t saved = 0;
  for (int i = 0; i < 2000 && halt.empty(); ++i) {
    s.set(s.names.record, "");
    std::memset(s.at(s.names.phone), 0, 6);
    for (Operand c : s.names.cat) s.set(c, int16_t{0});
    s.set(s.names.name, "PERSON " + std::to_string(100000 + i * 7919 % 100000));
    RuntimeScope scope(s.rt());
    try {
      ADD(s.names.file);
      ++saved;
    } catch (const ProgramEnd&) {
      halt = s.halt;
    }
  }
  s.abandoned = true;
  ASSERT_FALSE(halt.empty()) << "the disk never filled";
  EXPECT_NE(halt.find("/mem/NAMES."), std::string::npos) << halt;
  EXPECT_NE(halt.find("ERROR CODE:999 DISK FULL - FREE SOME DISK SPACE"), std::string::npos) << halt;
  EXPECT_NE(halt.find("DOS ERROR :39 INSUFFICIENT DISK SPACE"), std::string::npos) << halt;
  EXPECT_EQ(halt.find("ACCESS DENIED"), std::string::npos) << halt;
  fs.kill();
  fs.capacity = 0;
  Station t(false, &fs);
  ASSERT_EQ(t.run([&] { SHARE(t.names.file); }), kErrNone);
  EXPECT_EQ(live(fs), saved);
  t.add_name("ROOM AGAIN");
  EXPECT_EQ(live(fs), saved + 1);
}

// A first start on a full disk halts with the message, and leaves no file that would
// stop the next start: with room again, the program's start makes the files.
TEST(DiskFull, AFirstStartOnAFullDiskLeavesNothingThatBlocksTheNext) {
  MemFileSystem fs;
  fs.capacity = 700;
  {
    Station s(false, &fs);
    s.abandoned = true;
    EXPECT_EQ(s.run([&] { SHARE(s.ret.file); }), kErrFileNotFound);
    const std::string halt = s.fatal([&] { CREATE(s.ret.file); });
    EXPECT_NE(halt.find("DISK FULL"), std::string::npos) << halt;
    EXPECT_NE(halt.find("RET_ADDR."), std::string::npos) << halt;
  }
  fs.kill();
  EXPECT_FALSE(fs.has("RET_ADDR.DAT"));
  fs.capacity = 0;
  Station s(false, &fs);
  EXPECT_EQ(s.run([&] { SHARE(s.ret.file); }), kErrFileNotFound);
  EXPECT_EQ(s.run([&] { CREATE(s.ret.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { CLOSE(s.ret.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { SHARE(s.ret.file); }), kErrNone);
}

// A change cut short after its journal record, and no room left for what it adds:
// the next station's recovery says DISK FULL and stops, leaving the journal and the
// files as they were (nothing is marked finished); once there is room, the next
// station finishes it and the change is there with every one saved before it.
TEST(DiskFull, ARecoveryWithoutRoomKeepsTheChangeUntilThereIsRoom) {
  MemFileSystem fs;
  {
    Station s(false, &fs);
    ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), 0);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), 0);
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), 0);
    for (int i = 0; i < 5; ++i) s.add_name("SAVED " + std::to_string(i));
    s.abandoned = true;
    fs.stop_after(1);  // the next change's journal record, and nothing after it
    try {
      s.add_name("CUT SHORT");
    } catch (const ProgramEnd&) {
    }
  }
  fs.kill();
  fs.capacity = used(fs);
  const std::string journal = fs.contents("NAMES.JNL"), names = fs.contents("NAMES.DAT"),
                    keys = fs.contents("NAMES.K01");
  for (int attempt = 0; attempt < 2; ++attempt) {
    Station s(false, &fs);
    s.abandoned = true;
    const std::string halt = s.fatal([&] { SHARE(s.names.file); });
    EXPECT_NE(halt.find("/mem/NAMES.DAT"), std::string::npos) << halt;
    EXPECT_NE(halt.find("ERROR CODE:999 DISK FULL - FREE SOME DISK SPACE"), std::string::npos) << halt;
    fs.kill();
    EXPECT_TRUE(fs.contents("NAMES.JNL") == journal) << "the journal was changed";
    EXPECT_TRUE(fs.contents("NAMES.DAT") == names) << "NAMES.DAT was changed";
    EXPECT_TRUE(fs.contents("NAMES.K01") == keys) << "NAMES.K01 was changed";
  }
  fs.capacity = 0;
  std::vector<std::string> shown;
  {
    Station s(false, &fs);
    s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), 0) << s.halt;
    std::vector<std::string> names_now;
    ASSERT_EQ(s.run([&] { SET(s.names.name_key); }), 0);
    while (s.run([&] { NEXT(s.names.file); }) == 0) names_now.push_back(s.text(s.names.name));
    EXPECT_EQ(names_now,
              (std::vector<std::string>{"CUT SHORT", "SAVED 0", "SAVED 1", "SAVED 2", "SAVED 3", "SAVED 4"}));
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "RECOVERING NAMES.DAT AFTER A CRASH");
  EXPECT_EQ(live(fs), 6u);
}

}  // namespace
}  // namespace tagset::files::testing
