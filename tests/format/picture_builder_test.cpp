#include "format/picture_builder.h"

#include <gtest/gtest.h>

#include "format/picture.h"

namespace tagset {
namespace {

// The 25 head bytes, then (literal, token) per position.
std::vector<uint8_t> head(std::initializer_list<uint8_t> first11, uint8_t options,
                          std::vector<std::pair<char, uint8_t>> positions) {
  std::vector<uint8_t> b(first11);
  b.resize(25, 0);
  b[23] = options;
  for (auto [literal, token] : positions) {
    b.push_back(static_cast<uint8_t>(literal));
    b.push_back(token);
  }
  return b;
}

TEST(PictureBuilder, ApplicationPicturesByteForByte) {
  // kind, width, flags lo/hi (right-entry at width-1), first/last edit, digit count,
  // integer digits, decimals, decimal position, decimal key
  EXPECT_EQ(app_numeric_picture(2), head({19, 2, 0x10, 1, 0, 1, 2, 2, 0, 0, 0}, 0x08, {{' ', 0x27}, {' ', 0x17}}));
  EXPECT_EQ(app_numeric_picture(3),
            head({19, 3, 0x10, 2, 0, 2, 3, 3, 0, 0, 0}, 0x08, {{' ', 0x27}, {' ', 0x27}, {' ', 0x17}}));
  EXPECT_EQ(app_date_picture(),
            head({19, 8, 0x12, 7, 0, 7, 6, 1, '/', 0, 0}, 0,
                 {{' ', 0x27}, {' ', 7}, {'/', 2}, {' ', 7}, {' ', 7}, {'/', 2}, {' ', 7}, {' ', 0x17}}));
  EXPECT_EQ(phone_picture(), head({19, 13, 0x14, 12, 1, 12, 10, 0, 0, 0, 0}, 0,
                                  {{'(', 2},
                                   {' ', 0x27},
                                   {' ', 0x27},
                                   {' ', 0x27},
                                   {')', 2},
                                   {' ', 7},
                                   {' ', 7},
                                   {' ', 7},
                                   {'-', 2},
                                   {' ', 7},
                                   {' ', 7},
                                   {' ', 7},
                                   {' ', 0x17}}));
  EXPECT_EQ(blank_pattern_picture(), head({19, 1, 0x14, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {{' ', 2}}));
  for (int w : {2, 10, 20, 30}) {
    auto s = string_picture(w);
    EXPECT_EQ(s, head({19, static_cast<uint8_t>(w), 0x15, static_cast<uint8_t>(w - 1), 0, static_cast<uint8_t>(w - 1)},
                      0, {}));
    EXPECT_EQ(picture_size(s.data()), 25u);
  }
}

TEST(PictureBuilder, SizesAndOptionBytes) {
  NumericPictureOptions s;
  s.integer_digits = 5;
  s.decimals = 2;
  s.currency = "DM";
  s.left_sign = '-';
  s.right_sign = 'C';
  s.fill = '*';
  s.floating = true;
  s.sign_fixed = true;
  s.blank_when_zero = true;
  auto b = numeric_picture(s);
  ASSERT_EQ(b.size(), picture_size(b.data()));
  EXPECT_EQ(b[1], 2 + 1 + 5 + 1 + 2 + 1);  // currency, sign, digits, point, decimals, right sign
  EXPECT_EQ(b[2], 0x18);
  EXPECT_EQ(b[9], 8);  // the point's index
  EXPECT_EQ(b[10], '.');
  EXPECT_EQ(b[11], '-');
  EXPECT_EQ(b[12], 2);  // sign after the currency positions
  EXPECT_EQ(b[13], 'C');
  EXPECT_EQ(b[14], 11);
  EXPECT_EQ(b[15], '*');
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 18), "DM");
  EXPECT_EQ(b[23], 0x02 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80);
  EXPECT_EQ(b[24], 1);

  auto sci = scientific_picture(1, 2, 2);
  EXPECT_EQ(sci[11], 5);  // sign, digit, point, two decimals carry the mantissa
  EXPECT_EQ(sci[1], 9);
  EXPECT_EQ(picture_kind(sci.data()), kScientificPicture);
  EXPECT_EQ(date_picture(1, 10, '-').size(), 25u + 20u);  // widened with blank literals
  EXPECT_EQ(date_picture(4, 0, ',')[1], 21);
}

}  // namespace
}  // namespace tagset
