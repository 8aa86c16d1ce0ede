/*
 * Checks the data file at byte level: what CREATE writes, how deletes and adds change the header
 * and the record slots, and which damaged headers, file names and operands are refused. The tests
 * run statements through a station and then read the file from disk, so they see what was really
 * written and not what the station holds in memory. Refusals come in two forms, an error code
 * returned to the program or a halt whose text carries the code, and each case expects one of
 * them.
 */
#include "files/data_format.h"
#include "files/internal.h"
#include "fixture.h"

namespace tagset::files::testing {
namespace {

DataHeader header_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Zeroed first, so a missing or short file decodes from zeros and not from stray memory.
  uint8_t b[kHeaderSize] = {};
  in.read(reinterpret_cast<char*>(b), kHeaderSize);
  return DataHeader::decode(b);
}

TEST_F(FilesTest, CreateWritesTheApplicationFilesExactly) {
  Station& s = station();
  for (Operand f : {s.names.file, s.ret.file, s.cat.file}) ASSERT_EQ(s.run([&] { CREATE(f); }), kErrNone);
  // With no records yet, the size equals the data offset: header and descriptors only. NAMES
  // therefore has its first record at byte 461.
  EXPECT_EQ(file_size("NAMES.DAT"), 461u);
  EXPECT_EQ(file_size("RET_ADDR.DAT"), 272u);
  EXPECT_EQ(file_size("CATEGORY.DAT"), 189u);
  for (const char* k : {"NAMES.K01", "RET_ADDR.K01", "CATEGORY.K01", "CATEGORY.K02"})
    EXPECT_EQ(file_size(k), 1024u) << k;

  const auto raw = bytes("NAMES.DAT");
  EXPECT_EQ(raw[0], 'D');
  EXPECT_EQ(raw[1], '3');
  const DataHeader h = header_of("NAMES.DAT");
  EXPECT_EQ(h.attributes, 0xA0);
  EXPECT_EQ(h.key_count, 1);
  EXPECT_EQ(h.field_count, 13);
  EXPECT_EQ(h.record_length, 143);
  EXPECT_EQ(h.data_offset, 461u);
  // One sum covers five unsigned fields: an empty file has no slots, no deleted chain and no live
  // bounds.
  EXPECT_EQ(h.record_slots + h.deleted_count + h.free_head + h.last_live + h.first_live, 0u);
  EXPECT_EQ(h.record_name, "RECORD      ");
  EXPECT_EQ(h.file_prefix, "NAM");
  // The phone field descriptor: DECIMAL, 11 digits, 0 places, at offset 120, 6 bytes.
  const uint8_t* phone = raw.data() + kHeaderSize + 6 * kFieldDescSize;
  EXPECT_EQ(phone[0], kTypeDecimal);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(phone + 1), 16), "NAM:PHONE       ");
  // Offsets in a descriptor count from the start of the record's fields, without the status bytes
  // ahead of them.
  EXPECT_EQ(get_u16(phone + 17), 120);
  EXPECT_EQ(get_u16(phone + 19), 6);
  EXPECT_EQ(phone[21], 11);
  // The key descriptor and its component follow the 13 fields.
  const uint8_t* key = raw.data() + kHeaderSize + 13 * kFieldDescSize;
  EXPECT_EQ(key[0], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key + 1), 16), "NAM:NAME_KEY    ");
  EXPECT_EQ(key[17], 0x30);
  EXPECT_EQ(key[18], 30);
  const uint8_t comp[6] = {kTypeString, 1, 0, 0, 0, 30};
  EXPECT_EQ(std::memcmp(key + kKeyDescSize, comp, 6), 0);

  const auto k = bytes("CATEGORY.K02");
  const KeyHeader kh = KeyHeader::decode(k.data());
  EXPECT_EQ(kh.root, 1u);
  EXPECT_EQ(kh.nodes, 1u);
  EXPECT_EQ(kh.last_leaf, 1u);
  EXPECT_EQ(kh.flags, 0x20);
  // 20 entries of 24 bytes take 480 bytes, which fits in a node of 512.
  EXPECT_EQ(kh.per_node, 20);
  EXPECT_EQ(kh.entry_size, 24);
  EXPECT_EQ(kh.depth, 1);
  // An empty node is all zeros, so everything after the key header must be zero up to the end of
  // the file.
  EXPECT_TRUE(std::all_of(k.begin() + kKeyHeaderSize, k.end(), [](uint8_t c) { return c == 0; }));
}

TEST_F(FilesTest, DeletedSlotsAreReusedAndLiveBoundsFollow) {
  Station& s = shared_station();
  s.add_name("ADAMS");
  s.add_name("BAKER");
  s.add_name("CLARK");
  EXPECT_EQ(file_size("NAMES.DAT"), 461u + 3 * 143);

  // Delete record 2: it joins the chain, keeps its data, and is read as not found.
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(2)); }), kErrNone);
  ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  DataHeader h = header_of("NAMES.DAT");
  EXPECT_EQ(h.deleted_count, 1u);
  EXPECT_EQ(h.free_head, 2u);
  const auto raw = bytes("NAMES.DAT");
  // Record 2 starts one record length (143) after byte 461. Its status byte comes first and the
  // name starts 5 bytes in.
  EXPECT_EQ(raw[461 + 143] & kStatusDeleted, kStatusDeleted);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&raw[461 + 143 + 5]), 5), "BAKER");
  // A marker in the record buffer: a GET that fails must leave the buffer as it was.
  s.set(s.names.name, "UNCHANGED");
  EXPECT_EQ(s.run([&] { GET(s.names.file, s.n(2)); }), kErrRecordNotFound);
  EXPECT_EQ(s.text(s.names.name), "UNCHANGED");

  // The add takes slot 2 from the chain instead of growing the file, so the count of slots and the
  // file size stay at three records.
  s.add_name("DAVIS");
  EXPECT_EQ(s.run([&] { return POINTER(s.names.file); }), kErrNone);
  {
    // The run above yields only the error code. The scope lets the test call POINTER directly and
    // see its value.
    RuntimeScope scope(s.rt());
    EXPECT_EQ(POINTER(s.names.file), 2);
  }
  h = header_of("NAMES.DAT");
  EXPECT_EQ(h.deleted_count, 0u);
  EXPECT_EQ(h.free_head, 0u);
  EXPECT_EQ(h.record_slots, 3u);
  EXPECT_EQ(file_size("NAMES.DAT"), 461u + 3 * 143);

  // Deleting the highest live record walks last_live down past deleted records.
  for (int r : {2, 3}) {
    ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(r)); }), kErrNone);
    ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  }
  h = header_of("NAMES.DAT");
  EXPECT_EQ(h.last_live, 1u);
  EXPECT_EQ(h.first_live, 1u);
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(1)); }), kErrNone);
  ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  h = header_of("NAMES.DAT");
  EXPECT_EQ(h.last_live, 0u);
  EXPECT_EQ(h.first_live, 0u);
  EXPECT_EQ(h.deleted_count, 3u);
  // The chain works as a stack: the record deleted last is its head and the next to be reused.
  EXPECT_EQ(h.free_head, 1u);
}

TEST_F(FilesTest, ChangeStampsStrictlyIncreaseWithinOneHundredth) {
  Station& s = shared_station();
  std::vector<uint32_t> stamps;
  for (int i = 0; i < 5; ++i) {  // the manual clock stands still
    s.add_name("NAME" + std::to_string(i));
    stamps.push_back(header_of("NAMES.DAT").stamp());
  }
  // With the clock standing still, a stamp taken from the time alone would repeat, so each change
  // must push it past the one before.
  for (size_t i = 1; i < stamps.size(); ++i) EXPECT_GT(stamps[i], stamps[i - 1]);
}

TEST_F(FilesTest, BadHeadersAndNamesAreRefused) {
  Station& s = station();
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);

  auto patch = [](const std::string& path, size_t at, std::vector<uint8_t> v) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  };
  // The intact bytes, kept to undo the damage between cases and to compare with what CREATE writes
  // later.
  const auto good = bytes("NAMES.DAT");
  patch("NAMES.DAT", 0, {'X', '3'});
  EXPECT_NE(s.fatal([&] { SHARE(s.names.file); }).find("ERROR CODE:36 "), std::string::npos);

  Station& t = station();
  // The first two bytes are right again, so the open gets past the check that gave 36 and stops
  // with 47 on the values behind them.
  patch("NAMES.DAT", 0, {'D', '3', 0xA0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 144, 0});
  EXPECT_NE(t.fatal([&] { SHARE(t.names.file); }).find("ERROR CODE:47 "), std::string::npos);

  Station& u = station();
  patch("NAMES.DAT", 0, good);
  // Only the attribute byte differs (0xB0 for 0xA0). This mismatch comes back as an error code and
  // does not halt the program.
  patch("NAMES.DAT", 2, {0xB0});
  EXPECT_EQ(u.run([&] { SHARE(u.names.file); }), kErrDataFileDoesNotMatchProgram);

  // A file shorter than its header (what a failed first start used to leave) holds
  // nothing: it is missing, and CREATE makes it anew, as the program's start does.
  for (size_t cut : {40, 0}) {
    Station& v = station();
    std::filesystem::resize_file("NAMES.DAT", cut);
    EXPECT_EQ(v.run([&] { SHARE(v.names.file); }), kErrFileNotFound) << cut;
    EXPECT_EQ(v.run([&] { CREATE(v.names.file); }), kErrNone);
    EXPECT_EQ(v.run([&] { CLOSE(v.names.file); }), kErrNone);
    EXPECT_EQ(bytes("NAMES.DAT"), good);
    EXPECT_EQ(v.run([&] { SHARE(v.names.file); }), kErrNone);
    EXPECT_EQ(v.run([&] { CLOSE(v.names.file); }), kErrNone);
  }

  // Names: reserved extensions and invalid names.
  Area area{"GLOBAL", true, {}, {}};
  AreaBuilder b(area);
  std::vector<Operand> files;
  // The first three names carry reserved extensions and give 66. The last two give 45: one has an
  // asterisk, the other 11 characters before the dot where 8 are allowed. The order must match the
  // expected codes below.
  for (const char* name : {"NAMES.K01", "NAMES.LOG", "NAMES.MEM", "BAD*NAME", "TOOLONGNAME.DAT"}) {
    FileBuilder f(b);
    f.name(name).prefix("X");
    Operand fld = f.string_field("X:A", 4);
    f.key("X:K", 0x20, {fld});
    files.push_back(f.build().file);
  }
  Station& w = station();
  // These operands were built in the test's own area, so the station is pointed at it before it
  // uses them.
  w.rt().global_area = &area;
  const uint16_t expected[] = {66, 66, 66, 45, 45};
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(w.run([&] { SHARE(files[i]); }), expected[i]) << i;
}

TEST_F(FilesTest, OperandsOfTheWrongKindAreRefusedWith47) {
  Station& s = shared_station();
  // A field stands where NEXT needs a file or key. The halt text names the failing statement, and
  // its wording differs between NEXT and GET.
  EXPECT_NE(s.fatal([&] { NEXT(s.names.name); }).find("ERROR IN NEXT\r\nERROR CODE:47 "), std::string::npos);
  EXPECT_NE(s.fatal([&] { GET(s.arg, s.n(1)); }).find("ERROR FROM GET\r\nERROR CODE:47 "), std::string::npos);
}

}  // namespace
}  // namespace tagset::files::testing
