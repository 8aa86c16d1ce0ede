// The help file writer: block coding, the file layout read back byte by byte, and the
// topics it refuses.
#include "screen/help_file.h"

#include <gtest/gtest.h>

#include "tests/screen/help_file_reader.h"

namespace tagset::screen {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HelpBlock, CodesRunsOnlyWhereTheyPayAndRoundTrips) {
  struct Case {
    Bytes in;
    Bytes coded;
  } cases[] = {
      {{}, {0}},
      {{'a', 'b', 'c'}, {0, 'a', 'b', 'c'}},
      {{'x', 'x', 'x'}, {0, 'x', 'x', 'x'}},             // a run of 3 saves nothing
      {{'x', 'x', 'x', 'x', 'y'}, {1, 0, 'x', 4, 'y'}},  // a run of 4 does
      {{'a', 0, 'b', ' ', ' ', ' ', ' ', ' ', ' '}, {1, 'a', 0, 0, 1, 'b', 0, ' ', 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode_help_block(c.in), c.coded);
    EXPECT_EQ(helptest::decode_block(encode_help_block(c.in)), c.in);
  }
  // A zero byte without runs is copied as it is; a long run is split at 255.
  Bytes zeros(600, 0);
  EXPECT_EQ(encode_help_block(zeros), (Bytes{1, 0, 0, 255, 0, 0, 255, 0, 0, 90}));
  Bytes mixed;
  for (int i = 0; i < 300; ++i) mixed.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i));
  EXPECT_EQ(helptest::decode_block(encode_help_block(mixed)), mixed);
}

HelpTopic topic(std::string name, int h, int w, std::uint8_t fill) {
  HelpTopic t;
  t.name = std::move(name);
  t.height = h;
  t.width = w;
  t.chars.assign(h * w, fill);
  t.attrs.assign(h * w, 0x1F);
  return t;
}

TEST(HelpFile, LaysOutHeaderRecordsAndIndex) {
  HelpTopic a = topic("intro", 3, 10, ' ');
  a.chars[12] = 'H';
  a.fixed = true;
  a.row = 4;
  a.col = 7;
  a.spots = {{2, 3, 4, 0x1E, 0x70, 'K', "keys"}, {3, 1, 10, 0x1B, 0x4F, 'Q', "RETURN"}};
  HelpTopic b = topic("KEYS", 4, 5, '.');
  b.single_link = true;
  b.spots = {{0, 0, 0, 0, 0x70, 'B', "intro"}};  // a link has no position
  b.flags.assign(20, 0x20);

  Bytes file;
  std::string error;
  ASSERT_TRUE(write_help_file({a, b}, file, error)) << error;

  EXPECT_EQ(helptest::u16(file, 0), 0x49E0u);
  // The first record follows the 6-byte header; the index runs to the end of the file.
  const std::uint32_t index = helptest::u32(file, 2);
  ASSERT_EQ(file.size() - index, 24u);
  EXPECT_EQ(std::string(file.begin() + index, file.begin() + index + 8), "INTRO   ");
  EXPECT_EQ(helptest::u32(file, index + 8), 6u);
  EXPECT_EQ(std::string(file.begin() + index + 12, file.begin() + index + 20), "KEYS    ");

  // Topic header of INTRO: block lengths, unused word, size, fixed position, link code.
  const unsigned clen = helptest::u16(file, 6), alen = helptest::u16(file, 8);
  EXPECT_EQ(helptest::u16(file, 10), 0u);
  EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 17), (Bytes{3, 10, 0x84, 7, 3}));
  const Bytes spot1(file.begin() + 17, file.begin() + 31);
  EXPECT_EQ(spot1, (Bytes{2, 3, 4, 0x1E, 0x70, 'K', 'K', 'E', 'Y', 'S', ' ', ' ', ' ', ' '}));
  const std::size_t blocks = 17 + 2 * 14;
  EXPECT_EQ(helptest::u32(file, index + 20), blocks + clen + alen);

  auto topics = helptest::read_help(file);
  ASSERT_EQ(topics.size(), 2u);
  const auto& ra = topics.at("INTRO   ");
  EXPECT_EQ(ra.chars, a.chars);
  EXPECT_EQ(ra.attrs, a.attrs);
  EXPECT_EQ(ra.flags, Bytes(30, 0));  // no flags given: every cell shows its own attribute
  EXPECT_EQ(ra.spots[1].target, "RETURN  ");

  const auto& rb = topics.at("KEYS    ");
  EXPECT_EQ(rb.row_byte, 0);
  EXPECT_EQ(rb.link_code, 1);
  EXPECT_EQ(rb.link, (Bytes{0x70, 'B', 'I', 'N', 'T', 'R', 'O', ' ', ' ', ' '}));
  EXPECT_EQ(rb.flags, b.flags);
  EXPECT_EQ(rb.text(4), ".....");

  // The runtime's reader gets the same topics back: written again, they give the same bytes.
  std::vector<HelpTopic> again;
  for (std::uint32_t at : {helptest::u32(file, index + 8), helptest::u32(file, index + 20)}) {
    auto t = read_help_topic(file, at, 2);
    ASSERT_TRUE(t.has_value());
    t->name = std::string(file.begin() + index + 12 * again.size(), file.begin() + index + 12 * again.size() + 8);
    again.push_back(*t);
  }
  Bytes rewritten;
  ASSERT_TRUE(write_help_file(again, rewritten, error)) << error;
  EXPECT_EQ(rewritten, file);
}

TEST(HelpFile, RefusesTopicsItCannotWrite) {
  struct Case {
    const char* what;
    void (*spoil)(HelpTopic&);
    const char* message;
  } cases[] = {
      {"long name", [](HelpTopic& t) { t.name = "TOOLONGNAME"; }, "1 to 8"},
      {"too wide", [](HelpTopic& t) { t.width = 81; }, "1-80"},
      {"cells", [](HelpTopic& t) { t.chars.pop_back(); }, "cell data"},
      {"fixed off screen", [](HelpTopic& t) { t.fixed = true, t.row = 24, t.col = 1; }, "does not fit"},
      {"spot outside",
       [](HelpTopic& t) {
         t.spots = {{3, 9, 3, 0, 0, 'A', "X"}};
       },
       "outside"},
      {"link and spots",
       [](HelpTopic& t) {
         t.spots = {{1, 1, 1, 0, 0, 'A', "X"}, {1, 2, 1, 0, 0, 'B', "Y"}};
         t.single_link = true;
       },
       "not both"},
      {"link without target",
       [](HelpTopic& t) {
         t.single_link = true;
         t.spots.clear();
       },
       "not both"},
      // The link code is one byte: 255 hot spots would be stored as none.
      {"too many spots", [](HelpTopic& t) { t.spots.assign(255, {1, 1, 1, 0, 0, 'A', "X"}); }, "at most 254"},
      {"blank in target",
       [](HelpTopic& t) {
         t.spots = {{1, 1, 1, 0, 0, 'A', "A B"}};
       },
       "1 to 8"},
  };
  for (const auto& c : cases) {
    HelpTopic t = topic("T", 3, 10, ' ');
    c.spoil(t);
    EXPECT_NE(check_help_topic(t).find(c.message), std::string::npos) << c.what << ": " << check_help_topic(t);
    Bytes out;
    std::string error;
    EXPECT_FALSE(write_help_file({t}, out, error)) << c.what;
  }
  Bytes out;
  std::string error;
  EXPECT_FALSE(write_help_file({topic("Same", 3, 5, ' '), topic("SAME", 3, 5, ' ')}, out, error));
  EXPECT_NE(error.find("twice"), std::string::npos);
}

}  // namespace
}  // namespace tagset::screen
