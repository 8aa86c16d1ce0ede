// Damaged data and key files end in the error meant for them, never in a crash,
// a hang or a silent misread.
#include "files/data_format.h"
#include "files/key_format.h"
#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

void patch(const std::string& path, size_t at, std::vector<uint8_t> v) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

class DamageTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    Station& s = shared_station();
    for (int i = 0; i < 40; ++i) s.add_name("NAME" + std::to_string(100 + i));  // 3 leaves under a root
    s.close_all();
  }
  // Shares NAMES and walks it in name order; the halt text of the fatal error.
  std::string walk() {
    Station& s = station();
    return s.fatal([&] {
      SHARE(s.names.file);
      if (error_code()) return;
      SET(s.names.name_key);
      while (error_code() == kErrNone) NEXT(s.names.file);
    });
  }
};

TEST_F(DamageTest, ARecordCutShortIs36) {
  std::filesystem::resize_file("NAMES.DAT", 461 + 20 * 143 + 3);
  Station& s = station();
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  // The report, then what to do about it.
  const std::string halt = s.fatal([&] { GET(s.names.file, s.n(21)); });
  EXPECT_NE(halt.find("/NAMES.DAT\r\nERROR CODE:36 INVALID DATA FILE\r\nDOS ERROR :0 \r\n"
                      "END THE PROGRAM AT EVERY STATION, THEN RUN tagdata rebuild\r\n"),
            std::string::npos)
      << halt;
  // An ADD would leave a gap of empty records that read as live ones: it stops instead.
  s.set(s.names.name, "AFTER THE CUT");
  EXPECT_NE(s.fatal([&] { ADD(s.names.file); }).find("ERROR CODE:36 "), std::string::npos);
  EXPECT_EQ(file_size("NAMES.DAT"), 461u + 20 * 143 + 3);
  // A walk in record order meets it too.
  Station& t = station();
  EXPECT_NE(t.fatal([&] {
               SHARE(t.names.file);
               SET(t.names.file);
               while (error_code() == kErrNone) NEXT(t.names.file);
             }).find("ERROR CODE:36 "),
            std::string::npos);
}

// A record count below the records the file holds: ADD stops rather than write
// over a live record.
TEST_F(DamageTest, ARecordCountShortOfTheFileStopsADD) {
  patch("NAMES.DAT", 5, {20, 0, 0, 0});
  Station& s = station();
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  s.set(s.names.name, "OVERWRITER");
  EXPECT_NE(s.fatal([&] { ADD(s.names.file); }).find("ERROR CODE:36 "), std::string::npos);
  patch("NAMES.DAT", 5, {40, 0, 0, 0});
  Station& t = station();
  ASSERT_EQ(t.run([&] { GET(t.names.file, t.n(21)); }), kErrNone);
  EXPECT_EQ(t.text(t.names.name), "NAME120");
}

TEST_F(DamageTest, KeyHeadersThatDoNotFitAreRefused) {
  struct Case {
    size_t at;
    std::vector<uint8_t> bytes;
    const char* expect;  // the halt text's code, or "" when the open returns the code
    uint16_t returned;
  };
  const auto good = bytes("NAMES.K01");
  for (const Case& c : {Case{31, {0x20, 0}, "", 27},                       // entry size of another key length
                        Case{28, {0x20}, "ERROR CODE:42 ", 0},             // key attributes differ
                        Case{8, {0xFF, 0xFF, 0, 0}, "ERROR CODE:38 ", 0},  // more nodes than the file has
                        Case{33, {0x00, 0x10}, "ERROR CODE:38 ", 0}}) {    // an impossible depth
    patch("NAMES.K01", 0, good);
    patch("NAMES.K01", c.at, c.bytes);
    Station& s = station();
    if (*c.expect == 0) {
      EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), c.returned) << c.at;
    } else {
      EXPECT_NE(s.fatal([&] { SHARE(s.names.file); }).find(c.expect), std::string::npos) << c.at;
    }
  }
}

TEST_F(DamageTest, DamagedNodesAre38) {
  const auto good = bytes("NAMES.K01");
  struct Case {
    size_t at;
    std::vector<uint8_t> bytes;
  };
  const uint32_t root = KeyHeader::decode(good.data()).root;
  ASSERT_EQ(root, 3u);                                           // leaves 1, 2 and 4 under root 3
  for (const Case& c : {Case{2 * 512, {200}},                    // more entries than a node holds
                        Case{2 * 512 + 1, {2, 0, 0, 0}},         // a leaf whose next link loops back to itself
                        Case{root * 512 + 13, {0x40, 0, 0, 0}},  // an inner entry naming no node
                        Case{1 * 512 + 13, {0x40, 0, 0, 0}}}) {  // a leaf entry naming no record
    patch("NAMES.K01", 0, good);
    patch("NAMES.K01", c.at, c.bytes);
    const std::string halt = walk();
    EXPECT_NE(halt.find("ERROR CODE:38 INVALID KEY FILE\r\n"), std::string::npos) << c.at;
    EXPECT_NE(halt.find("\r\nEND THE PROGRAM AT EVERY STATION, THEN RUN tagdata rebuild\r\n"), std::string::npos) << halt;
  }
}

// A key header field that is wrong but within bounds: the changes that follow
// either stop with error 38 or leave a sound tree holding the live records.
TEST_F(DamageTest, WrongKeyHeaderFieldsDoNotSpreadIntoTheTree) {
  const auto good = bytes("NAMES.K01");
  const auto good_data = bytes("NAMES.DAT");
  ASSERT_EQ(KeyHeader::decode(good.data()).root, 3u);  // leaves 1, 2 and 4 under root 3
  struct Case {
    size_t at;
    uint32_t value;
    const char* what;
  };
  for (const Case& c :
       {Case{0, 1, "root is a leaf"}, Case{4, 0, "no entries"}, Case{12, 3, "last leaf is the root"},
        Case{12, 2, "last leaf is inner"}, Case{33, 1, "depth too small"}, Case{33, 3, "depth too great"}}) {
    std::filesystem::resize_file("NAMES.K01", 0);
    std::filesystem::resize_file("NAMES.DAT", 0);
    patch("NAMES.K01", 0, good);
    patch("NAMES.DAT", 0, good_data);
    std::vector<uint8_t> v(c.at == 33 ? 2 : 4);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(c.value >> (8 * i));
    patch("NAMES.K01", c.at, v);
    // (Without the journal, which knows the header as it was and would have the key
    // file rebuilt, the open takes the header as it finds it.)
    std::filesystem::remove("NAMES.JNL");
    Station& s = station();
    std::map<uint32_t, std::string> live;
    for (int i = 0; i < 40; ++i) live[i + 1] = "NAME" + std::to_string(100 + i);
    const std::string halt = s.fatal([&] {
      SHARE(s.names.file);
      for (const char* name : {"AAA", "ZZZ", "NAME1205", "NAME1"}) {
        s.set(s.names.record, "");
        s.set(s.names.name, name);
        ADD(s.names.file);
        live[static_cast<uint32_t>(POINTER(s.names.file))] = name;
      }
      for (int r : {1, 20, 40}) {
        GET(s.names.file, s.n(r));
        DELETE(s.names.file);
        live.erase(r);
      }
      CLOSE(s.names.file);
      fatal_error("DONE", 1);
    });
    s.abandoned = true;
    if (halt.find("ERROR CODE:38 ") != std::string::npos) continue;
    std::vector<TreeEntry> want;
    for (const auto& [rec, name] : live) want.push_back({name + std::string(30 - name.size(), ' '), rec});
    std::sort(want.begin(), want.end());
    auto got = check_tree("NAMES.K01");
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST_F(DamageTest, AKeyThatLostAnEntryStopsDeleteWith46) {
  // Make the key forget record 5 by rebuilding it without that record's name.
  Station& s = station();
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(5)); }), kErrNone);
  patch("NAMES.DAT", 461 + 4 * 143 + 5, {'X'});  // the name on disk no longer matches any entry
  EXPECT_NE(s.fatal([&] { DELETE(s.names.file); }).find("UNABLE TO DELETE KEY\r\nERROR CODE:46 "), std::string::npos);
}

TEST_F(DamageTest, ADeletedChainThatLeadsToALiveRecordIsNotFollowed) {
  patch("NAMES.DAT", 33, {3, 0, 0, 0});  // free_chain_head names live record 3
  Station& s = station();
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  s.add_name("NEWCOMER");
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(3)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "NAME102");
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(41)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "NEWCOMER");
}

TEST_F(DamageTest, TwoFatalErrorsLeaveTwoReportsInTheDumpFile) {
  std::filesystem::resize_file("NAMES.K01", 2 * 512);  // fewer nodes than the header counts
  for (int run = 0; run < 2; ++run) {
    Station& s = station();
    ASSERT_EQ(s.run([&] { SHARE(s.cat.file); }), kErrNone);
    EXPECT_NE(s.fatal([&] { SHARE(s.names.file); }).find("NAMES.K01\r\nERROR CODE:38 "), std::string::npos);
    s.abandoned = true;
  }
  const auto raw = bytes("TRELVON.DMP");
  const std::string dump(raw.begin(), raw.end());
  size_t reports = 0;
  for (size_t at = dump.find("ERROR CODE:38 INVALID KEY FILE\r\n"); at != std::string::npos;
       at = dump.find("ERROR CODE:38 INVALID KEY FILE\r\n", at + 1))
    ++reports;
  EXPECT_EQ(reports, 2u);
  // The machine report lists the open files: the shared category file and its keys.
  EXPECT_NE(dump.find("OPEN FILES:\r\n  1| "), std::string::npos);
  EXPECT_NE(dump.find(" FILE S   " + std::filesystem::current_path().string() + "/CATEGORY.DAT\r\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("  KEY     " + std::filesystem::current_path().string() + "/CATEGORY.K02\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tagset::files::testing
