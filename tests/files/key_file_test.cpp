#include <map>
#include <random>
#include <set>

#include "files/internal.h"
#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

std::string hex(const std::vector<uint8_t>& v) {
  std::string s;
  char b[4];
  for (uint8_t c : v) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

TEST(KeyValue, EncodingsSortLikeTheirTypes) {
  Runtime r(platform::Platform{});
  RuntimeScope scope(r);
  KeyControl k;
  k.flags = 0x20;
  k.length = 2;
  k.comps = {Component{kTypeShort, 1, 0, 2}};
  struct Case {
    int16_t v;
    const char* encoded;
  };
  for (const Case& c : {Case{-1, "7F FF"}, Case{0, "80 00"}, Case{1, "80 01"}, Case{-32768, "00 00"}}) {
    uint8_t rec[2];
    put_u16(rec, static_cast<uint16_t>(c.v));
    EXPECT_EQ(hex(build_key_value(k, rec)), c.encoded) << c.v;
  }
  // LONG, REAL and DECIMAL values keep their order as bytes.
  k.length = 4;
  k.comps = {Component{kTypeLong, 1, 0, 4}};
  std::vector<std::vector<uint8_t>> longs;
  for (int32_t v : {-70000, -1, 0, 5, 70000}) {
    uint8_t rec[4];
    put_u32(rec, static_cast<uint32_t>(v));
    longs.push_back(build_key_value(k, rec));
  }
  EXPECT_TRUE(std::is_sorted(longs.begin(), longs.end()));
  k.length = 8;
  k.comps = {Component{kTypeReal, 1, 0, 8}};
  std::vector<std::vector<uint8_t>> reals;
  for (double v : {-1e9, -2.5, -0.0, 0.0, 1e-3, 3.0, 1e12}) {
    uint8_t rec[8];
    std::memcpy(rec, &v, 8);
    reals.push_back(build_key_value(k, rec));
  }
  EXPECT_TRUE(std::is_sorted(reals.begin(), reals.end()));
  EXPECT_TRUE(is_blank_key(k, reals[2].data()));
  EXPECT_TRUE(is_blank_key(k, reals[3].data()));
  EXPECT_FALSE(is_blank_key(k, reals[4].data()));
  // Case-insensitive strings.
  k.length = 6;
  k.comps = {Component{kTypeString, 1, 0, 6}};
  const uint8_t lower[] = "Smith ";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(build_key_value(k, lower).data()), 6), "SMITH ");
  const uint8_t blank[] = "      ";
  EXPECT_TRUE(is_blank_key(k, build_key_value(k, blank).data()));
}

TEST_F(FilesTest, CaseInsensitiveUniqueKeysRefuseDuplicatesWith40) {
  Station& s = shared_station();
  s.add_category(1, "Friends");
  const auto before = bytes("CATEGORY.DAT");
  s.add_category(2, "FRIENDS", 40);
  s.add_category(1, "Family", 40);
  EXPECT_EQ(bytes("CATEGORY.DAT"), before);  // nothing written
  s.add_category(2, "Family");
  EXPECT_EQ(check_tree("CATEGORY.K01").size(), 2u);
  EXPECT_EQ(check_tree("CATEGORY.K02").size(), 2u);
}

TEST_F(FilesTest, BlankNamesAreLeftOutOfTheNameKey) {
  Station& s = shared_station();
  s.add_name("");
  s.add_name("BROWN");
  s.add_name("");
  const auto key = bytes("NAMES.K01");
  const auto entries = check_tree("NAMES.K01");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].record, 2u);
  // Stepping in name order never meets them; deleting one leaves the key file alone.
  ASSERT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
  ASSERT_EQ(s.run([&] { NEXT(s.names.file); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "BROWN");
  EXPECT_EQ(s.run([&] { NEXT(s.names.file); }), kErrRecordNotAvailable);
  ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(3)); }), kErrNone);
  ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  EXPECT_EQ(bytes("NAMES.K01"), key);
}

TEST_F(FilesTest, TheFifteenthNameGrowsTheTreeToTwoLevels) {
  Station& s = shared_station();
  for (int i = 0; i < 14; ++i) s.add_name("NAME" + std::to_string(100 + i));
  EXPECT_EQ(KeyHeader::decode(bytes("NAMES.K01").data()).depth, 1);
  s.add_name("NAME200");
  const KeyHeader h = KeyHeader::decode(bytes("NAMES.K01").data());
  EXPECT_EQ(h.depth, 2);
  EXPECT_EQ(check_tree("NAMES.K01").size(), 15u);
}

TEST_F(FilesTest, DeletingEveryEntryLeavesAnEmptyRootAndTheFileItsSize) {
  Station& s = shared_station();
  for (int i = 0; i < 60; ++i) s.add_name("N" + std::to_string(1000 + (i * 37) % 60));
  const size_t size = file_size("NAMES.K01");
  for (int r = 1; r <= 60; ++r) {
    ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(r)); }), kErrNone);
    ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  }
  const KeyHeader h = KeyHeader::decode(bytes("NAMES.K01").data());
  EXPECT_EQ(h.depth, 1);
  EXPECT_EQ(h.entries, 0u);
  EXPECT_TRUE(check_tree("NAMES.K01").empty());
  EXPECT_EQ(file_size("NAMES.K01"), size);
  const auto raw = bytes("NAMES.K01");
  EXPECT_EQ(raw[h.root * kBlockSize], 0);  // the root holds no entry
}

// Random additions, changes and deletions against a model: after every step the
// key files hold exactly the live records' entries and every tree property holds.
// Ascending and descending runs exercise the right-edge appends and left shifts.
TEST_F(FilesTest, RandomChangesKeepEveryTreeConsistent) {
  Station& s = shared_station();
  std::mt19937 rng(7);
  std::map<uint32_t, std::string> live;  // record -> name
  auto expected = [&] {
    std::vector<TreeEntry> e;
    for (const auto& [rec, name] : live) {
      if (name.empty()) continue;
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      key.resize(30, ' ');
      e.push_back({key, rec});
    }
    std::sort(e.begin(), e.end());
    return e;
  };
  auto random_name = [&] {
    const int pattern = static_cast<int>(rng() % 4);
    if (pattern == 0) return std::string("Same");  // long runs of duplicates
    if (pattern == 1) return std::string("");
    return std::string(1, static_cast<char>('a' + rng() % 26)) + std::to_string(rng() % 500);
  };
  for (int step = 0; step < 1500; ++step) {
    const unsigned op = rng() % 10;
    if (op < 5 || live.size() < 5) {
      std::string name = step < 300   ? "A" + std::to_string(10000 + step)
                         : step < 450 ? "Z" + std::to_string(99999 - step)
                                      : random_name();
      s.add_name(name);
      uint32_t rec = 0;
      {
        RuntimeScope scope(s.rt());
        rec = static_cast<uint32_t>(POINTER(s.names.file));
      }
      live[rec] = name;
    } else {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(static_cast<int32_t>(it->first))); }), kErrNone);
      if (op < 8) {
        ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
        live.erase(it);
      } else {
        it->second = random_name();
        s.set(s.names.name, it->second);
        ASSERT_EQ(s.run([&] { PUT(s.names.file); }), kErrNone);
      }
    }
    if (step % 50 == 49 || step == 1499) {
      ASSERT_EQ(check_tree("NAMES.K01"), expected()) << "step " << step;
      if (HasFailure()) return;
    }
  }
  EXPECT_GE(KeyHeader::decode(bytes("NAMES.K01").data()).depth, 3);  // inner levels were split too
}

}  // namespace
}  // namespace tagset::files::testing
