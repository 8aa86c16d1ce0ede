#include <gtest/gtest.h>

#include "format/picture_builder.h"
#include "tests/format/picture_test_util.h"

namespace tagset {
namespace {

using test::Case;
using test::fmt;
using test::unfmt;

void check(const std::vector<uint8_t>& pic, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("value \"" + c.value + "\"");
    std::string shown = fmt(c.value, pic);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(shown.size(), pic[1]);
    EXPECT_EQ(unfmt(shown, pic), c.read_back) << "read back from \"" << shown << "\"";
  }
}

TEST(NumericPicture, ApplicationTwoAndThreeDigits) {
  check(app_numeric_picture(2), {{"7", " 7", "7"},
                                 {"0", " 0", "0"},
                                 {"123", "**", "0"},
                                 {"98", "98", "98"},
                                 {"  42\t\r\n", "42", "42"},
                                 {"7.6", " 8", "8"},
                                 {"0.4", " 0", "0"},
                                 {"99.5", "**", "0"},
                                 {"1.5e1", "15", "15"},
                                 {"", " 0", "0"},
                                 {"abc", " 0", "0"},
                                 {"1+2", " 0", "0"},
                                 {"--1", " 0", "0"},
                                 {"1.2.3", " 0", "0"},
                                 {"1 2", " 0", "0"}});
  check(app_numeric_picture(3), {{"1", "  1", "1"}, {"52", " 52", "52"}, {"999", "999", "999"}, {"1000", "***", "0"}});
}

TEST(NumericPicture, DecimalsSignsAndGroups) {
  NumericPictureOptions fixed;  // sign, 4 integer digits with a group mark, 2 decimals
  fixed.integer_digits = 4;
  fixed.decimals = 2;
  fixed.group = ',';
  fixed.left_sign = '-';
  check(numeric_picture(fixed), {{"1234.567", " 1,234.57", "1234.57"},
                                 {"-12.5", "- , 12.50", "-12.5"},
                                 {"3", "  ,  3.00", "3.0"},
                                 {"-0.001", "  ,  0.00", "0.0"},  // no negative zero
                                 {"12345", "*********", "0.0"}});

  NumericPictureOptions floating = fixed;
  floating.floating = true;
  check(numeric_picture(floating), {{"-12.5", "   -12.50", "-12.5"},
                                    {".05", "     0.05", "0.05"},
                                    {"-1234", "-1,234.00", "-1234.0"},
                                    {"-234", "  -234.00", "-234.0"},  // sign over the group mark
                                    {"5E-3", "     0.01", "0.01"}});

  NumericPictureOptions brackets;
  brackets.integer_digits = 3;
  brackets.left_sign = '(';
  brackets.right_sign = ')';
  check(numeric_picture(brackets), {{"-5", "(  5)", "-5"}, {"5", "   5 ", "5"}});

  NumericPictureOptions carry;
  carry.integer_digits = 2;
  carry.decimals = 1;
  check(numeric_picture(carry), {{"9.96", "10.0", "10.0"}, {"99.96", "****", "0.0"}, {"0.05", " 0.1", "0.1"}});
}

TEST(NumericPicture, CurrencyFillAndBlankWhenZero) {
  NumericPictureOptions dollars;
  dollars.integer_digits = 5;
  dollars.decimals = 2;
  dollars.currency = "$";
  dollars.floating = true;
  check(numeric_picture(dollars), {{"12.34", "   $12.34", "12.34"}, {"0", "    $0.00", "0.0"}});

  NumericPictureOptions fixed_sign = dollars;  // sign at its place, currency at the far left
  fixed_sign.left_sign = '-';
  fixed_sign.sign_fixed = true;
  check(numeric_picture(fixed_sign), {{"-12.34", "$-   12.34", "-12.34"}, {"12.34", "$    12.34", "12.34"}});

  NumericPictureOptions stars;
  stars.integer_digits = 4;
  stars.decimals = 2;
  stars.group = ',';
  stars.fill = '*';
  check(numeric_picture(stars), {{"12.5", "*,*12.50", "12.5"}, {"1234", "1,234.00", "1234.0"}});

  NumericPictureOptions blank;
  blank.integer_digits = 3;
  blank.blank_when_zero = true;
  check(numeric_picture(blank), {{"0", "   ", "0"}, {"0.4", "   ", "0"}, {"x", "   ", "0"}, {"7", "  7", "7"}});
}

TEST(NumericPicture, NoRoomForSignOrLeadingZeroShowsStars) {
  NumericPictureOptions s;
  s.integer_digits = 2;
  s.left_sign = '-';
  s.floating = true;
  auto pic = numeric_picture(s);  // one host position for the sign
  EXPECT_EQ(fmt("-12", pic), "-12");
  EXPECT_EQ(fmt("12", pic), " 12");

  NumericPictureOptions fraction;  // no integer digits: ".50" needs the sign's room
  fraction.integer_digits = 0;
  fraction.decimals = 2;
  fraction.left_sign = '-';
  fraction.floating = true;
  auto f = numeric_picture(fraction);
  EXPECT_EQ(fmt(".5", f), " .50");
  EXPECT_EQ(fmt("-.5", f), "-.50");
  EXPECT_EQ(unfmt("-.50", f), "-0.5");
}

}  // namespace
}  // namespace tagset
