/*
 * Rebuilds key files with BUILD and checks them block by block, entry by entry and against the
 * duplicates report. The tests that start from filled files add records through a station, close
 * the file and then build, so the keys that ordinary adds made can be compared with the rebuilt
 * ones. Duplicate categories are written straight into the data file, bypassing the key upkeep
 * that goes with an ADD.
 */
#include <random>

#include "files/internal.h"
#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

TEST_F(FilesTest, BuildOfAnEmptyFileGivesAnEmptyRoot) {
  Station& s = station();
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { BUILD(s.names.file); }), kErrNone);
  // Two blocks of 512 bytes: the key header and one empty node, which is root and leaf at once and
  // so gives depth 1.
  EXPECT_EQ(file_size("NAMES.K01"), 1024u);
  const KeyHeader h = KeyHeader::decode(bytes("NAMES.K01").data());
  EXPECT_EQ(h.depth, 1);
  EXPECT_EQ(h.nodes, 1u);
  EXPECT_TRUE(check_tree("NAMES.K01").empty());
}

TEST_F(FilesTest, BuildOfTwentyNamesGivesARootOverTwoLeaves) {
  Station& s = shared_station();
  // Of 23 records, the one with a blank name (record 6) gets no key entry, and records 7 and 9 are
  // deleted below, so 23 - 1 - 2 = 20 entries remain.
  for (int i = 0; i < 23; ++i) s.add_name(i == 5 ? "" : "NAME" + std::to_string(50 - i));
  for (int r : {7, 9}) {  // deleted records get no entry
    ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(r)); }), kErrNone);
    ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  }
  const auto before = check_tree("NAMES.K01");
  ASSERT_EQ(before.size(), 20u);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { BUILD(s.names.file); }), kErrNone);
  const auto raw = bytes("NAMES.K01");
  const KeyHeader h = KeyHeader::decode(raw.data());
  // The root takes node 1 and the leaves follow as nodes 2 and 3. With the header block that makes
  // 4 * 512 bytes.
  EXPECT_EQ(h.root, 1u);
  EXPECT_EQ(h.depth, 2);
  EXPECT_EQ(h.nodes, 3u);
  EXPECT_EQ(h.last_leaf, 3u);
  EXPECT_EQ(raw.size(), 4u * 512);
  // Node n starts at n * 512 and its first byte is its entry count. The build fills a leaf to 14
  // before starting the next, so 20 entries split as 14 and 6.
  EXPECT_EQ(raw[2 * 512], 14);  // node 2: the first leaf
  EXPECT_EQ(raw[3 * 512], 6);
  EXPECT_EQ(check_tree("NAMES.K01"), before);
  // The rebuilt file opens alone and takes new entries like any other.
  s.add_name("NAME00");
  EXPECT_EQ(check_tree("NAMES.K01").size(), 21u);
}

TEST_F(FilesTest, BuildReportsDuplicateCategoriesAndKeepsThem) {
  Station& s = shared_station();
  s.add_category(4, "Friends");
  s.add_category(5, "Family");
  s.add_category(6, "Work");
  // Give record 3 the number and record 2 the name of record 1, behind the keys' back.
  {
    // Records start at byte 189, are 27 bytes long and have 5 bytes ahead of the number, so 189 +
    // 2 * 27 + 5 is the number of record 3. The name follows the two-byte number.
    std::fstream f("CATEGORY.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(189 + 2 * 27 + 5);
    f.write("\x04\x00", 2);
    f.seekp(189 + 27 + 5 + 2);
    // Upper case on purpose: the name key ignores case, so this still collides with "Friends".
    f.write("FRIENDS", 7);
  }
  ASSERT_EQ(s.run([&] { CLOSE(s.cat.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { BUILD(s.cat.file); }), kErrDuplicateKey);
  const auto report = bytes("CATEGORY.BLD");
  const std::string dir = std::filesystem::current_path().string();
  const std::string expected = "The Following record numbers are duplicates for:\r\n" + dir +
                               "/CATEGORY.K01\r\n\r\nRECORD NUMBER: 1\r\nRECORD NUMBER: 3\r\n"
                               "\r\nThe Following record numbers are duplicates for:\r\n" +
                               dir + "/CATEGORY.K02\r\n\r\nRECORD NUMBER: 1\r\nRECORD NUMBER: 2\r\n";
  EXPECT_EQ(std::string(report.begin(), report.end()), expected);
  EXPECT_EQ(check_tree("CATEGORY.K01").size(), 3u);
  EXPECT_EQ(check_tree("CATEGORY.K02").size(), 3u);
}

// Three records with one category number form one group: the first record, then
// each further one, every number once.
TEST_F(FilesTest, BuildListsAGroupOfThreeDuplicatesOnce) {
  Station& s = shared_station();
  for (int16_t no : {4, 5, 6, 7}) s.add_category(no, "C" + std::to_string(no));
  {
    std::fstream f("CATEGORY.DAT", std::ios::in | std::ios::out | std::ios::binary);
    // Records 2 and 4 take the number 4 of record 1, while record 3 keeps 6 and must stay out of
    // the report.
    for (int rec : {2, 4}) {
      f.seekp(189 + (rec - 1) * 27 + 5);
      f.write("\x04\x00", 2);
    }
  }
  ASSERT_EQ(s.run([&] { CLOSE(s.cat.file); }), kErrNone);
  // Building one key instead of the file leaves only the section for K01 in the report.
  EXPECT_EQ(s.run([&] { BUILD(s.cat.cat_key); }), kErrDuplicateKey);
  const auto report = bytes("CATEGORY.BLD");
  const std::string expected = "The Following record numbers are duplicates for:\r\n" +
                               std::filesystem::current_path().string() +
                               "/CATEGORY.K01\r\n\r\nRECORD NUMBER: 1\r\nRECORD NUMBER: 2\r\nRECORD NUMBER: 4\r\n";
  EXPECT_EQ(std::string(report.begin(), report.end()), expected);
}

TEST_F(FilesTest, BuildBeyondItsMemoryBudgetMergesSortedRuns) {
  Station& s = shared_station();
  std::mt19937 rng(3);
  // Every seventh name is the same, so equal keys are spread over the runs and the merge must
  // still put their records in the order the adds gave.
  for (int i = 0; i < 400; ++i) s.add_name(i % 7 == 0 ? "SAME" : "N" + std::to_string(rng() % 100000));
  const auto expected = check_tree("NAMES.K01");
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  {
    RuntimeScope scope(s.rt());
    s.rt().layer<FileTable>().build_budget = 1;  // the smallest budget: many runs
  }
  ASSERT_EQ(s.run([&] { BUILD(s.names.file); }), kErrNone);
  EXPECT_EQ(check_tree("NAMES.K01"), expected);
  EXPECT_FALSE(std::filesystem::exists("NAMES.KTP"));
  EXPECT_FALSE(std::filesystem::exists("NAMES.K01~"));
  const KeyHeader h = KeyHeader::decode(bytes("NAMES.K01").data());
  // Adding 13 before dividing by 14 rounds up: 413 / 14 is 29 full or partly filled leaves, and 29
  // + 3 + 1 = 33 nodes.
  EXPECT_EQ(h.nodes, (400u + 13) / 14 + 3 + 1);  // 29 leaves, 3 inner nodes, the root
}

}  // namespace
}  // namespace tagset::files::testing
