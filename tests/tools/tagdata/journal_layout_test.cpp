// A journal that writes outside its files (made by hand, or damaged in a way its
// checksum cannot see): no station replays any of it and the checker reads none of
// it into the files' bytes; both say which change and where.
#include <gtest/gtest.h>

#include "files/data_format.h"
#include "files/journal.h"
#include "platform/mem_files.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/findings.h"
#include "tools/tagdata/check.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

// The journal with one change of the given writes in it, not yet applied: as a
// station would leave it that died right after its commit.
void plant(MemFileSystem& fs, const std::vector<JournalWrite>& writes) {
  std::string journal = fs.contents("NAMES.JNL");
  const std::string data = fs.contents("NAMES.DAT");
  JournalRecord r;
  r.op = kOpPut;
  r.record = 3;
  r.stamp_before = DataHeader::decode(reinterpret_cast<const uint8_t*>(data.data())).stamp();
  r.writes = writes;
  r.generation = get_u64(reinterpret_cast<const uint8_t*>(journal.data()) + 8);
  r.sequence = 1;
  const std::vector<uint8_t> bytes = encode_record(r);
  journal.replace(kJournalHeaderSize, bytes.size(), std::string(bytes.begin(), bytes.end()));
  fs.put("NAMES.JNL", journal);
}

using tagset::testing::findings;

TEST(JournalLayout, AWriteOutsideItsFileIsNeverReplayedAndTheCheckerSaysWhere) {
  const std::vector<uint8_t> sixteen(16, 'X'), thirty_two(32, 'Y');
  struct Case {
    const char* what;
    std::vector<JournalWrite> writes;
    std::string where;  // of the checker's finding: the file and the offset
    std::string file;   // of the station's notice
  } cases[] = {
      {"a terabyte past the data file", {{0, uint64_t{1} << 40, sixteen}}, "NAMES.DAT (at offset 1099511627776)",
       "NAMES.DAT"},
      {"an offset whose end wraps round", {{1, UINT64_MAX - 15, thirty_two}}, "NAMES.K01 (at offset 18446744073709551600)",
       "NAMES.K01"},
      {"a key file the data file does not have", {{7, 512, sixteen}}, "NAMES.K07 (at offset 512)", "NAMES.K07"},
      {"a sound write before one outside", {{0, 461, sixteen}, {1, uint64_t{1} << 33, sixteen}},
       "NAMES.K01 (at offset 8589934592)", "NAMES.K01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemFileSystem fs;
    seed_names(&fs, 20);
    const std::string names = fs.contents("NAMES.DAT"), keys = fs.contents("NAMES.K01");
    plant(fs, c.writes);
    EXPECT_EQ(findings(fs), std::vector<std::string>{"NAMES.DAT: NAMES.JNL: change 1 (a PUT of record 3) writes outside " +
                                                     c.where +
                                                     ": it is damaged or not the program's; neither it nor any change "
                                                     "after it is replayed, and the next station to open the file "
                                                     "copies the journal aside"});
    std::vector<std::string> shown;
    {
      Station s(false, &fs);
      s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
      ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone) << s.halt;
      EXPECT_EQ(s.names_in_order().size(), 20u);
      ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"NAMES.JNL SET ASIDE AS NAMES.JNL.1: A CHANGE WRITES OUTSIDE " + c.file});
    EXPECT_TRUE(fs.contents("NAMES.DAT").compare(0, names.size(), names) == 0);
    EXPECT_EQ(fs.contents("NAMES.DAT").size(), names.size());
    EXPECT_TRUE(fs.contents("NAMES.K01") == keys);
    EXPECT_EQ(findings(fs), std::vector<std::string>{});
  }
}

// A change whose writes stay within its files, or start right at a file's end, is
// replayed, a write of no bytes among them.
TEST(JournalLayout, WritesWithinTheFilesAndOneStepBeyondAreReplayed) {
  MemFileSystem fs;
  seed_names(&fs, 20);
  const std::string names = fs.contents("NAMES.DAT");
  const uint64_t end = names.size();
  // A record appended right after the last one, a name rewritten in record 3, and a
  // write of nothing at offset 0.
  std::vector<uint8_t> record(143, ' ');
  record[0] = kStatusAdded;
  std::fill(record.begin() + 1, record.begin() + 5, 0);
  std::vector<uint8_t> name(30, ' ');
  const std::string changed = "CHANGED";
  std::copy(changed.begin(), changed.end(), name.begin());
  plant(fs, {{0, 0, {}}, {0, 461 + 2 * 143 + 5, name}, {0, end, record}});
  std::vector<std::string> shown;
  {
    Station s(false, &fs);
    s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone) << s.halt;
  }
  EXPECT_EQ(shown.front(), "RECOVERING NAMES.DAT AFTER A CRASH");
  EXPECT_FALSE(fs.has("NAMES.JNL.1"));
  EXPECT_EQ(fs.contents("NAMES.DAT").size(), end + 143);
  EXPECT_EQ(fs.contents("NAMES.DAT").substr(461 + 2 * 143 + 5, 7), "CHANGED");
}

}  // namespace
}  // namespace tagset::files::testing
