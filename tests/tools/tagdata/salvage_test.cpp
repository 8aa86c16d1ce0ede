// A data file that lost its tail, has bytes after its last record slot, or a header
// or status byte damaged: export in record order and rebuild keep every whole record,
// say what was dropped (rebuild writes it to NAMES.LOST first), and rebuild leaves a
// sound file.
#include <sys/stat.h>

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

void flip(const std::string& path, size_t at, uint8_t bits) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(static_cast<std::streamoff>(at));
  const int c = f.get();
  f.seekp(static_cast<std::streamoff>(at));
  f.put(static_cast<char>(c ^ bits));
}

constexpr const char* kHeader = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";

TEST_F(TagdataTest, ACutTailIsSalvagedWholeRecordByWholeRecord) {
  seed_names();
  ASSERT_EQ(::chmod("NAMES.DAT", 0660), 0);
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
  // The cut record, as far as it reached (its name), kept beside the file.
  EXPECT_NE(rebuilt.err.find("tagdata: NAMES.DAT: what was cut off of record 207 is written to NAMES.LOST\n"),
            std::string::npos)
      << rebuilt.err;
  EXPECT_EQ(read("NAMES.LOST"), std::string(kHeader) + "PERSON 1206,,,,,,,,,,,,\r\n");
  struct stat st {};
  ASSERT_EQ(::stat("NAMES.LOST", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);  // as the data file
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 0) << check.out;
  EXPECT_EQ(rows(exported("names")), 205u);
  EXPECT_EQ(exported("names", "record"), out.out);
  // It goes back in as any list does.
  const Outcome back = tool({"import", "names", "NAMES.LOST"});
  EXPECT_EQ(back.rc, 0) << back.err;
  EXPECT_EQ(rows(exported("names")), 206u);
}

// Rebuild keeps what it would cut off elsewhere first; when it cannot, it changes
// nothing.
TEST_F(TagdataTest, RebuildChangesNothingWhenWhatItWouldCutOffCannotBeKept) {
  seed_names();
  std::filesystem::resize_file("NAMES.DAT", kData + 206 * kRecord + 58);
  std::filesystem::create_directory("NAMES.LOST");
  const std::string before = read("NAMES.DAT");
  const Outcome rebuilt = tool({"rebuild"});
  EXPECT_EQ(rebuilt.rc, 1);
  EXPECT_NE(rebuilt.err.find("tagdata: NAMES.DAT: cannot write NAMES.LOST (it is no regular file), where what "
                             "would be cut off of the file is kept: nothing changed\n"),
            std::string::npos)
      << rebuilt.err;
  EXPECT_TRUE(read("NAMES.DAT") == before);
}

// One bit turned over in the header's record count (340 became 276): the length of
// the file is trusted over it, so that the 64 records after the count are neither
// cut off by rebuild nor left out by an export.
TEST_F(TagdataTest, AHeaderCountOffByOneBitKeepsEveryRecordTheFileHolds) {
  {
    files::testing::Station s;
    ASSERT_EQ(s.run([&] { files::CREATE(s.names.file); }), 0);
    for (int i = 0; i < 340; ++i) s.add_name("PERSON " + std::to_string(1000 + i));
  }
  flip("NAMES.DAT", 5, 0x40);
  const Outcome check = tool({"check"});
  EXPECT_NE(check.out.find("NAMES.DAT: 9152 bytes after the last record slot\n"), std::string::npos) << check.out;
  const Outcome out = tool({"export", "names", "--order", "record"});
  EXPECT_EQ(out.rc, 0) << out.err;
  EXPECT_EQ(rows(out.out), 340u);
  EXPECT_EQ(out.err, "tagdata: NAMES.DAT: its header counts 276 records, but the file holds 340 whole: 64 live "
                     "records after the count written too (tagdata rebuild keeps them and mends the header)\n");
  const Outcome rebuilt = tool({"rebuild"});
  EXPECT_EQ(rebuilt.rc, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("tagdata: NAMES.DAT: its header counted 276 records, but the file holds 340 whole "
                             "records: all of them kept, the header put right\n"),
            std::string::npos)
      << rebuilt.out;
  EXPECT_EQ(std::filesystem::file_size("NAMES.DAT"), kData + 340 * kRecord);
  EXPECT_FALSE(std::filesystem::exists("NAMES.LOST"));
  EXPECT_EQ(tool({"check"}).rc, 0);
  EXPECT_EQ(exported("names", "record"), out.out);
  EXPECT_EQ(rows(exported("names")), 340u);
}

// The header checksum, which the program keeps 0, turned to something else; and a
// live record's status with its deleted bit turned on (it is on no deleted chain and
// nothing leads to it): check finds both, rebuild puts the checksum right and keeps
// the record, and says so.
TEST_F(TagdataTest, AHeaderChecksumAndADeletedMarkFromDamageArePutRightAndNoRecordIsLost) {
  seed_names();
  flip("NAMES.DAT", 83, 0x01);
  flip("NAMES.DAT", kData + 99 * kRecord, 0x10);  // record 100, PERSON 1099
  const Outcome check = tool({"check"});
  EXPECT_EQ(check.rc, 1);
  for (const char* finding : {"NAMES.DAT: header checksum 0001, should be 0 (the header is damaged; tagdata rebuild "
                              "puts it right)\n",
                              "NAMES.DAT: deleted record 100 is not on the deleted chain\n"})
    EXPECT_NE(check.out.find(finding), std::string::npos) << check.out;
  const Outcome rebuilt = tool({"rebuild"});
  EXPECT_EQ(rebuilt.rc, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("tagdata: NAMES.DAT: the header's checksum was 1, where the program keeps 0 (the header "
                             "was damaged): put right\n"),
            std::string::npos)
      << rebuilt.out;
  EXPECT_NE(rebuilt.err.find("tagdata: NAMES.DAT: record 100 was marked deleted, yet on no deleted chain and whole: "
                             "kept as a live record (check it)\n"),
            std::string::npos)
      << rebuilt.err;
  EXPECT_EQ(tool({"check"}).rc, 0);
  const std::string all = exported("names", "record");
  EXPECT_EQ(rows(all), 297u);  // 300, less the three deleted on purpose
  EXPECT_NE(all.find("PERSON 1099,"), std::string::npos);
  EXPECT_EQ(all.find("PERSON 1009,"), std::string::npos);  // deleted on purpose: stays deleted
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
