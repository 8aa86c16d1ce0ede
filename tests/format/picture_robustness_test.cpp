// Properties that hold for every picture and every text: formatting gives exactly
// the picture's width, reading back gives a number, and values round-trip.
#include <gtest/gtest.h>

#include <random>

#include "format/dates.h"
#include "format/picture_builder.h"
#include "tests/format/picture_test_util.h"

namespace tagset {
namespace {

using test::fmt;
using test::unfmt;

std::string random_text(std::mt19937& rng) {
  static constexpr std::string_view kChars = "0123456789012345678901234567890.-+eE ,()$*/:APMapmJANnov\t";
  std::string s(rng() % 24, ' ');
  for (char& c : s) c = kChars[rng() % kChars.size()];
  return s;
}

TEST(PictureRobustness, AnyTextThroughAnyPictureKeepsTheWidth) {
  std::mt19937 rng(1234);
  std::vector<std::vector<uint8_t>> pictures = {app_numeric_picture(2),  app_date_picture(),          phone_picture(),
                                                blank_pattern_picture(), scientific_picture(2, 3, 3), string_picture(7),
                                                time_picture(3)};
  for (int f = 1; f <= 12; ++f) pictures.push_back(date_picture(f, 0, f % 2 ? ' ' : '-'));
  // Descriptors with arbitrary head bytes and position entries.
  for (int n = 0; n < 200; ++n) {
    std::vector<uint8_t> p(25 + 2 * 40);
    for (auto& b : p) b = static_cast<uint8_t>(rng());
    p[0] = 19;
    p[1] = static_cast<uint8_t>(rng() % 41);
    p[2] = static_cast<uint8_t>((p[2] & ~7) | (rng() % 5));
    pictures.push_back(p);
  }
  for (const auto& pic : pictures) {
    for (int n = 0; n < 60; ++n) {
      std::string text = random_text(rng);
      std::string shown = fmt(text, pic);
      ASSERT_EQ(shown.size(), pic[1]) << "\"" << text << "\"";
      for (const std::string& display : {shown, text}) {
        std::string back = unfmt(display, pic);
        ASSERT_FALSE(back.empty());
        ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(back[0])) || back[0] == '-' || back[0] == '.')
            << "\"" << display << "\" gave \"" << back << "\"";
      }
    }
  }
}

TEST(PictureRobustness, DatesRoundTripThroughEveryFormat) {
  for (int format = 1; format <= 12; ++format) {
    const bool two_digit_year = format == 1 || format == 5 || format == 7 || format == 9 || format == 11;
    const int32_t first = two_digit_year ? date_from_parts(1, 1, 1900) : 4;
    const int32_t last = two_digit_year ? date_from_parts(12, 31, 1999) : 109211;
    auto pic = date_picture(format, 0, format == 4 ? ',' : '/');
    for (int32_t n = first; n <= last; n += 13) {
      ASSERT_EQ(unfmt(fmt(std::to_string(n), pic), pic), std::to_string(n)) << "format " << format;
    }
  }
}

TEST(PictureRobustness, NumbersRoundTrip) {
  NumericPictureOptions money;
  money.integer_digits = 7;
  money.decimals = 2;
  money.group = ',';
  money.left_sign = '-';
  money.currency = "$";
  money.floating = true;
  auto pic = numeric_picture(money);
  std::mt19937 rng(99);
  for (int n = 0; n < 2000; ++n) {
    long cents = static_cast<long>(rng() % 2000000000) - 1000000000;
    char text[32];
    snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100, std::labs(cents) % 100);
    std::string back = unfmt(fmt(text, pic), pic);
    ASSERT_DOUBLE_EQ(std::stod(back), std::stod(text)) << text << " shown as " << fmt(text, pic);
  }
}

}  // namespace
}  // namespace tagset
