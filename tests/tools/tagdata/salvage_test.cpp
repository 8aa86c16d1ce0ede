// A data file that lost its tail, or has bytes after its last record slot: export in
// record order and rebuild keep every whole record, say what was dropped, and
// rebuild leaves a sound file.
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

constexpr size_t kData = 461, kRecord = 143;

// 300 people; records 10, 250 and 290 deleted (the deleted chain runs 290, 250, 10).
void seed_names() {
  files::testing::Station s;
  ASSERT_EQ(s.run([&] { files::CREATE(s.names.file); }), 0);
  for (int i = 0; i < 300; ++i) s.add_name("PERSON " + std::to_string(1000 + i));
  for (int n : {10, 250, 290}) {
    ASSERT_EQ(s.run([&] { files::GET(s.names.file, s.n(n)); }), 0);
    ASSERT_EQ(s.run([&] { files::DELETE(s.names.file); }), 0);
  }
}

size_t rows(const std::string& csv) { return static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) - 1; }

TEST_F(TagdataTest, ACutTailIsSalvagedWholeRecordByWholeRecord) {
  seed_names();
  std::filesystem::resize_file("NAMES.DAT", kData + 206 * kRecord + 58);

  const Outcome out = tool({"export", "names", "--order", "record"});
  EXPECT_EQ(out.rc, 0) << out.err;
  EXPECT_EQ(rows(out.out), 205u);  // 206 whole records, one of them deleted
  EXPECT_NE(out.err.find("NAMES.DAT is cut short: its header counts 300 records, 206 are there whole"),
            std::string::npos)
      << out.err;
  EXPECT_NE(out.err.find("58 bytes of a cut record"), std::string::npos) << out.err;

  const Outcome rebuilt = tool({"rebuild"});
  EXPECT_EQ(rebuilt.rc, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("NAMES.DAT: cut short: its header counted 300 records, 206 are there whole and kept; 58 "
                             "bytes of a cut record dropped"),
            std::string::npos)
      << rebuilt.out;
  EXPECT_EQ(std::filesystem::file_size("NAMES.DAT"), kData + 206 * kRecord);
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 0) << check.out;
  EXPECT_EQ(rows(exported("names")), 205u);
  EXPECT_EQ(exported("names", "record"), out.out);
}

TEST_F(TagdataTest, RebuildCutsBytesAfterTheLastRecordSlot) {
  seed_names();
  std::ofstream("NAMES.DAT", std::ios::binary | std::ios::app) << std::string(101, 'x');
  const Outcome before = tool({"check"});
  EXPECT_NE(before.out.find("101 bytes after the last record slot"), std::string::npos) << before.out;
  const Outcome rebuilt = tool({"rebuild"});
  EXPECT_EQ(rebuilt.rc, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("NAMES.DAT: 101 bytes after the last record slot cut off"), std::string::npos)
      << rebuilt.out;
  EXPECT_EQ(std::filesystem::file_size("NAMES.DAT"), kData + 300 * kRecord);
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 0) << check.out;
}

}  // namespace
}  // namespace tagset::tagdata::testing
