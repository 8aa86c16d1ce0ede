// check: sound files pass untouched; each kind of damage made by hand is found.
#include "tools/tagdata/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/value.h"
#include "files/data_format.h"
#include "files/internal.h"
#include "platform/mem_files.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;
using files::testing::Station;

constexpr size_t kNamesData = 461;  // data offset of NAMES.DAT
constexpr size_t kNamesRecord = 143;

class TagdataCheckTest : public TagdataTest {
 protected:
  // Twenty names (a two-level name key), two categories, and records 4, 9 and 16
  // deleted in that order: the chain runs 16, 9, 4.
  void SetUp() override {
    TagdataTest::SetUp();
    auto s = std::make_unique<Station>();
    for (Operand f : {s->names.file, s->ret.file, s->cat.file}) {
      if (s->run([&] { files::SHARE(f); }) == 2) {
        ASSERT_EQ(s->run([&] { files::CREATE(f); }), 0);
        s->run([&] { files::CLOSE(f); });
        ASSERT_EQ(s->run([&] { files::SHARE(f); }), 0);
      }
    }
    for (int i = 0; i < 20; ++i) s->add_name("Name " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    s->add_category(1, "Friends");
    s->add_category(2, "Family");
    for (int rec : {4, 9, 16}) {
      ASSERT_EQ(s->run([&] { files::GET(s->names.file, s->n(rec)); }), 0);
      ASSERT_EQ(s->run([&] { files::DELETE(s->names.file); }), 0);
    }
  }

  static void patch(const std::string& file, size_t offset, const std::string& bytes) {
    std::string data = read(file);
    ASSERT_LE(offset + bytes.size(), data.size());
    data.replace(offset, bytes.size(), bytes);
    write(file, data);
  }
};

TEST_F(TagdataCheckTest, SoundFilesPassAndAreLeftUntouched) {
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(".")) before[e.path().filename()] = read(e.path());
  const Outcome r = tool({"check", dir_});
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("the files are sound"), std::string::npos) << r.out;
  for (const auto& [name, bytes] : before) EXPECT_EQ(read(name), bytes) << name;
}

TEST_F(TagdataCheckTest, FindsEachKindOfDamage) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::vector<const char*> findings;
  } cases[] = {
      {"a key entry taken out",
       [] { drop_name_entry(2, "NAME 01"); },
       {"NAMES.K01 has no entry for record 2", "NAMES.K01: entry count 17, the tree holds 16"}},
      {"the deleted chain broken",
       [] { patch("NAMES.DAT", kNamesData + 15 * kNamesRecord + 1, u32(1)); },
       {"the deleted chain leads to record 1, which is not deleted", "deleted record 9 is not on the deleted chain",
        "deleted record 4 is not on the deleted chain"}},
      {"the chain in a loop",
       [] { patch("NAMES.DAT", kNamesData + 3 * kNamesRecord + 1, u32(16)); },
       {"the deleted chain comes back to record 16"}},
      {"a wrong deleted count",
       [] { patch("NAMES.DAT", 9, u32(4)); },
       {"NAMES.DAT: deleted count 4, 3 records are marked deleted"}},
      {"a wrong live bound", [] { patch("NAMES.DAT", 25, u32(19)); }, {"last live record 19, should be 20"}},
      {"a record deleted behind the key's back",
       [] { patch("NAMES.DAT", kNamesData + 6 * kNamesRecord, "\x11"); },
       {"NAMES.K01 has an entry for record 7, which is deleted", "deleted record 7 is not on the deleted chain"}},
      {"a record changed behind the key's back",
       [] { patch("NAMES.DAT", kNamesData + 0 * kNamesRecord + 5, "X"); },
       {"NAMES.K01 has no entry for record 1",
        "NAMES.K01 has an entry for record 1 with a value the record does not have"}},
      {"a leaf's link cut",
       [] { patch("NAMES.K01", 512 + 1, u32(0)); },
       {"NAMES.K01: node 1 links right to 0, should be 2"}},
      {"a wrong entry count",
       [] { patch("CATEGORY.K02", 4, u32(3)); },
       {"CATEGORY.K02: entry count 3, the tree holds 2"}},
      {"a key file missing",
       [] { fs::remove("CATEGORY.K01"); },
       {"CATEGORY.DAT: its key file CATEGORY.K01 is missing"}},
  };
  fs::create_directory("sound");
  for (const char* f :
       {"NAMES.DAT", "NAMES.K01", "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02", "RET_ADDR.DAT", "RET_ADDR.K01"})
    fs::copy_file(f, std::string("sound/") + f);
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator("sound"))
      fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
    c.damage();
    const Outcome r = tool({"check"});
    EXPECT_EQ(r.rc, 1) << c.what << "\n" << r.out;
    for (const char* f : c.findings)
      EXPECT_NE(r.out.find(f), std::string::npos) << c.what << ": " << f << "\n" << r.out;
  }
}

// The checker reads through the file system it is given: here files held in memory,
// the same bytes as on the disk, then the key file gone.
TEST_F(TagdataCheckTest, ReadsThroughTheFileSystemItIsGiven) {
  platform::MemFileSystem mem;
  mem.put("NAMES.DAT", read("NAMES.DAT"));
  mem.put("NAMES.K01", read("NAMES.K01"));
  CheckResult sound;
  check_data_file("/mem", "NAMES.DAT", "", &sound, &mem);
  EXPECT_TRUE(sound.findings.empty()) << sound.findings.front();
  ASSERT_EQ(mem.remove("NAMES.K01"), 0);
  CheckResult missing;
  check_data_file("/mem", "NAMES.DAT", "", &missing, &mem);
  EXPECT_EQ(missing.findings, std::vector<std::string>{"NAMES.DAT: its key file NAMES.K01 is missing"});
  EXPECT_TRUE(fs::exists("NAMES.K01"));  // while the disk still has it
}

// Whatever the bytes, the checker only reads within the files and reports.
TEST_F(TagdataCheckTest, SurvivesRandomDamage) {
  const std::string names = read("NAMES.DAT"), keys = read("NAMES.K01");
  std::mt19937 random(8);
  for (int round = 0; round < 300; ++round) {
    std::string d = names, k = keys;
    std::string& target = round % 2 ? k : d;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) target[random() % target.size()] = static_cast<char>(random());
    if (round % 7 == 0) target.resize(random() % target.size());
    write("NAMES.DAT", d);
    write("NAMES.K01", k);
    CheckResult r;
    check_data_file(".", "NAMES.DAT", "", &r);
    if (round % 7 == 0) {
      EXPECT_FALSE(r.findings.empty()) << "round " << round;  // cut short
    }
  }
}

// The checker builds each record's key value with an encoder of its own; it must
// give the engine's bytes, and leave out the values the engine leaves out, for every
// number type a key may hold. Each list runs from the smallest value to the largest,
// through the negatives, zero (the blank value) and the positives: the keys must
// sort in that order too.
TEST(CheckerKeyValues, AreTheEnginesForByteShortLongRealAndDecimalKeys) {
  Station station;  // the engine encodes under a runtime (with no options block loaded)
  RuntimeScope scope(station.rt());
  auto bytes_of = [](auto v) {
    std::vector<uint8_t> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
  };
  auto decimal = [](double v) {  // 5 digits and 2 places: 4 bytes
    std::vector<uint8_t> b(4);
    real_to_decimal(v, b.data(), 5, 2);
    return b;
  };
  const double inf = HUGE_VAL;
  struct TypeCase {
    const char* name;
    uint8_t type;
    std::vector<std::vector<uint8_t>> values;
  };
  const TypeCase cases[] = {
      {"byte", files::kTypeByte, {{0}, {1}, {0x7F}, {0x80}, {0xFF}}},
      {"short", files::kTypeShort, {bytes_of(int16_t{-32768}), bytes_of(int16_t{-1}), bytes_of(int16_t{0}),
                                    bytes_of(int16_t{1}), bytes_of(int16_t{32767})}},
      {"long", files::kTypeLong, {bytes_of(INT32_MIN), bytes_of(-1), bytes_of(0), bytes_of(1), bytes_of(INT32_MAX)}},
      {"real", files::kTypeReal, {bytes_of(-inf), bytes_of(-DBL_MAX), bytes_of(-1.5), bytes_of(-DBL_MIN),
                                  bytes_of(-0.0), bytes_of(0.0), bytes_of(DBL_MIN), bytes_of(1.5), bytes_of(DBL_MAX),
                                  bytes_of(inf)}},
      {"decimal", files::kTypeDecimal, {decimal(-99999.99), decimal(-1.5), decimal(-0.01), decimal(0), decimal(0.01),
                                        decimal(1.5), decimal(99999.99)}},
  };
  for (const TypeCase& c : cases) {
    const uint8_t length = static_cast<uint8_t>(c.values.front().size());
    files::KeyControl engine_key;
    engine_key.length = length;
    engine_key.comps = {{c.type, 1, 0, length}};
    KeyLayout checker_key;
    checker_key.length = length;
    checker_key.components = {{c.type, 1, 0, length}};
    std::vector<std::string> keys;
    for (const std::vector<uint8_t>& v : c.values) {
      SCOPED_TRACE(std::string(c.name) + " value number " + std::to_string(keys.size() + 1));
      std::string engine(length, '\0');
      files::KeyEncoder().encode(engine_key, v.data(), reinterpret_cast<uint8_t*>(engine.data()));
      const std::string checker = key_value_of(checker_key, v.data(), "");
      EXPECT_EQ(checker, engine);
      const bool zero = std::all_of(v.begin(), v.end(), [](uint8_t b) { return b == 0; }) ||
                        (c.type == files::kTypeReal && v == bytes_of(-0.0));
      EXPECT_EQ(files::is_blank_key(engine_key, reinterpret_cast<const uint8_t*>(engine.data())), zero);
      EXPECT_EQ(key_leaves_out(checker_key, checker, ""), zero);
      keys.push_back(engine);
    }
    EXPECT_TRUE(std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()) == keys.end())
        << c.name << " keys out of order";
  }
}

}  // namespace
}  // namespace tagset::tagdata::testing
