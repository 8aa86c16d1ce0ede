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
    EXPECT_EQ(unfmt(shown, pic), c.read_back) << "read back from \"" << shown << "\"";
  }
}

TEST(PatternPicture, PhoneNumbers) {
  check(phone_picture(), {{"3125551212", "(312)555-1212", "3125551212"},
                          {"5551212", "(   )555-1212", "5551212"},
                          {"3125550012", "(312)555-0012", "3125550012"},
                          {"12", "(   )000-0012", "0000012"},
                          {"0", "(   )000-0000", "0000000"},
                          {"0312555121", "( 31)255-5121", "312555121"},
                          {"(312)555-1212", "(312)555-1212", "3125551212"},  // typed with its literals
                          {"-5551212", "(   )555-1212", "5551212"},        // signs are dropped
                          {"3125551212.7", "(312)555-1212", "3125551212"},  // the whole part only
                          {"3.125551212e+9", "(312)555-1212", "3125551212"},
                          {"5E-3", "(   )000-0000", "0000000"},
                          {"31255512120", "*************", "0000000"}});
  EXPECT_EQ(fmt("0", test::blank_when_zero(phone_picture())), "             ");
  EXPECT_EQ(unfmt("(   )   -    ", phone_picture()), "0000000");
  EXPECT_EQ(unfmt("(312)", phone_picture()), "3120000000");  // missing positions read as blanks
}

TEST(PatternPicture, OnePositionLiteralBlank) {
  auto pic = blank_pattern_picture();
  EXPECT_EQ(fmt("", pic), " ");
  EXPECT_EQ(fmt("0", pic), " ");
  EXPECT_EQ(fmt("5", pic), "*");
  EXPECT_EQ(unfmt(" ", pic), "0");
}

TEST(ScientificPicture, MantissaAndExponent) {
  check(scientific_picture(1, 2, 2), {{"12345", " 1.23E+04", "1.23E+4"},
                                      {"-0.000123", "-1.23E-04", "-1.23E-4"},
                                      {"0", " 0.00E+00", "0.0E+0"},
                                      {"9.999", " 1.00E+01", "1.0E+1"},
                                      {"1.5e+20", " 1.50E+20", "1.5E+20"},
                                      {"abc", "         ", "0.0E0"},
                                      // The exponent sign's position is read back as it stands.
                                      {"1e150", "*********", "0.0E*0"}});
  check(scientific_picture(3, 1, 2), {{"0", "   0.0E+00", "0.0E+0"}, {"-5", "-500.0E-02", "-500.0E-2"}});
  check(scientific_picture(0, 3, 2), {{"12.5", " .125E+02", "0.125E+2"}, {"-12.5", "-.125E+02", "-0.125E+2"}});
}

TEST(StringPicture, CutOrPadded) {
  auto pic = string_picture(10);
  EXPECT_EQ(fmt("Smith", pic), "Smith     ");
  EXPECT_EQ(fmt("  Smith, John", pic), "  Smith, J");
  EXPECT_EQ(fmt("", string_picture(2)), "  ");
}

TEST(PlainReadBack, StringPictureOrNone) {
  struct {
    const char* text;
    const char* value;
  } cases[] = {{"  -12.50 ", "-12.50"}, {"abc", "0"},  {"", "0"},      {"007", "7"},      {"0.05", ".05"},
               {"1,234", "1234"},       {"x-5", "-5"}, {"5-", "5"},    {"1.2.3", "1.23"}, {"1E-5", "1E-5"},
               {"-1e-5", "-1E-5"},      {"E5", "5"},   {"0E5", "0E5"}, {"1E5E6", "1E56"}, {"-.", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(unformat_value(c.text, nullptr), c.value) << c.text;
    EXPECT_EQ(unformat_value(c.text, string_picture(20).data()), c.value) << c.text;
  }
  EXPECT_EQ(unformat_value("12345", string_picture(3).data()), "123");  // cut to the width
  EXPECT_EQ(unformat_value(std::string(400, '1'), nullptr), std::string(300, '1'));
}

}  // namespace
}  // namespace tagset
