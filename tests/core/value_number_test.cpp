// Number <-> text conversions, the narrowing rules and packed DECIMAL bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/value.h"
#include "tests/core/value_fixture.h"

namespace tagset {
namespace {

using testing::decimal_val;
using testing::long_val;
using testing::real_val;
using testing::short_val;
using testing::text_val;
using testing::Val;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TextToNumber, IntegerRulesCutAtThePointAndReadASignedPrefix) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"  42  ", 42},
      {"4 2", 4},
      {"", 0},
      {"abc", 0},
      {"-0.9", 0},
      {"12.9", 12},
      {"-3.7", -3},
      {"1,234", 1},
      {"+17", 17},
      {"- 5", 0},
      {"12abc", 12},
      {"1e5", 1},
      {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // beyond the LONG range: wraps modulo 2^32
      // Only the first 32 characters count: 30 blanks then 12 reads 12, 31 blanks reads 1.
      {"                              12", 12},
      {"                               12", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(text_to_long(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToNumber, RealRulesReadTheLongestFloatingPointPrefix) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {" 1.5e3 ", 1500}, {"-2.25", -2.25},  {".5", 0.5},     {"5.", 5},
      {"1e", 1},         {"1e+", 1},        {"2E-2x", 0.02}, {"-", 0},
      {".", 0},          {"e5", 0},         {"1,5", 1},      {"12..5", 12},
      {"1e999", kInf},   {"-1e999", -kInf}, {"1e-999", 0},   {"0.0000001e-330", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(text_to_real(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberToText, FourteenSignificantDigitsInTheShortestForm) {
  struct Case {
    double v;
    const char* expected;
  } cases[] = {
      {0.5, "0.5"},
      {100, "100"},
      {1.0 / 3, "0.33333333333333"},
      {1.5e20, "1.5e+20"},
      {-0.0, "0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1e13, "10000000000000"},
      {1e14, "1e+14"},
      {2.0 / 3, "0.66666666666667"},
      {-1234.5, "-1234.5"},
      {kInf, "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(real_to_text(c.v), c.expected) << c.v;
  EXPECT_EQ(long_to_text(INT32_MIN), "-2147483648");
  EXPECT_EQ(long_to_text(7), "7");
}

TEST(Narrowing, LongAndRealToShortKeepTheSignAsBit15) {
  struct Case {
    int32_t v;
    int16_t expected;
  } longs[] = {{40000, 7232}, {-40000, -7232}, {70000, 4464}, {-70000, -4464}, {-1, -1}, {32767, 32767}};
  for (const auto& c : longs) EXPECT_EQ(long_to_short(c.v), c.expected) << c.v;

  struct RealCase {
    double v;
    int16_t expected;
  } reals[] = {{40000.9, 7232},   {-40000.9, -7232}, {-0.5, 0},      {-65536, 0},
               {-1.5, -1},        {4295163909.0, 5},  // 2^32 + 3 * 65536 + 5: the truncated value's low 16 bits
               {std::nan(""), 0}, {kInf, 32767},     {-kInf, -32768}};
  for (const auto& c : reals) EXPECT_EQ(real_to_short(c.v), c.expected) << c.v;
}

TEST(Narrowing, RealToLongTruncatesAndWraps) {
  EXPECT_EQ(real_to_long(-0.9), 0);
  EXPECT_EQ(real_to_long(2147483647.9), 2147483647);
  EXPECT_EQ(real_to_long(3e9), static_cast<int32_t>(3000000000u));
  EXPECT_EQ(real_to_long(-3e9), 1294967296);
  EXPECT_EQ(real_to_long(1.7976931348623e308), 0);  // a multiple of 2^32
  EXPECT_EQ(real_to_long(std::nan("")), 0);
  EXPECT_EQ(real_to_long(kInf), INT32_MAX);
  EXPECT_EQ(real_to_long(-kInf), INT32_MIN);
  EXPECT_EQ(real_to_byte(300.7), 44);
  EXPECT_EQ(real_to_byte(-1.2), 255);
}

std::vector<uint8_t> decimal_bytes(double v, uint8_t digits, uint8_t places) {
  Val d = decimal_val(digits, places);
  real_to_decimal(v, d.bytes.data(), digits, places);
  return d.bytes;
}

TEST(Decimal, PackedBytes) {
  using B = std::vector<uint8_t>;
  EXPECT_EQ(decimal_bytes(5551234567.0, 11, 0), (B{0x00, 0x55, 0x51, 0x23, 0x45, 0x67}));
  EXPECT_EQ(decimal_bytes(-12.5, 3, 2), (B{0x80, 0x12, 0x50}));
  EXPECT_EQ(decimal_bytes(12.34, 2, 2), (B{0x01, 0x23, 0x40}));   // even digit count: last nibble 0
  EXPECT_EQ(decimal_bytes(-0.001, 3, 2), (B{0x00, 0x00, 0x00}));  // rounds to zero: no negative zero
  EXPECT_EQ(decimal_bytes(12345, 3, 0), (B{0x03, 0x45}));         // too many digits: the lowest kept
  EXPECT_EQ(decimal_bytes(std::nan(""), 3, 0), (B{0x00, 0x00}));
  EXPECT_EQ(decimal_bytes(-kInf, 3, 0), (B{0x89, 0x99}));
}

TEST(Decimal, RoundsToThePlacesWithHalfWayAwayFromZero) {
  struct Case {
    double v;
    uint8_t places;
    double expected;
  } cases[] = {
      {2.5, 0, 3},    {-2.5, 0, -3},   {0.125, 2, 0.13},
      {3.5, 0, 4},    {1.005, 2, 1.0},  // 1.005 is stored just below the half-way point
      {2.4999, 0, 2}, {0.05, 1, 0.1},  {7.0, 3, 7.0},
  };
  for (const auto& c : cases) {
    const auto bytes = decimal_bytes(c.v, 4, c.places);
    EXPECT_EQ(decimal_to_real(bytes.data(), 4, c.places), c.expected) << c.v << " places " << int(c.places);
  }
}

TEST(Decimal, ReadsBackThroughItsDecimalText) {
  const auto bytes = decimal_bytes(0.1, 1, 1);
  EXPECT_EQ(decimal_to_real(bytes.data(), 1, 1), 0.1);  // the nearest double, not 1 / 10 computed
  const uint8_t negative[] = {0x80, 0x12, 0x50};
  EXPECT_EQ(decimal_to_real(negative, 3, 2), -12.5);
  const uint8_t damaged[] = {0x01, 0x2F, 0x50};  // a nibble above 9 ends the number
  EXPECT_EQ(decimal_to_real(damaged, 3, 2), 12);
}

}  // namespace
}  // namespace tagset
