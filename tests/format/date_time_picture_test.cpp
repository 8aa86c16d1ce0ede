#include <gtest/gtest.h>

#include "format/picture_builder.h"
#include "tests/format/picture_test_util.h"

namespace tagset {
namespace {

using test::fmt;
using test::unfmt;

constexpr const char* kJan15_1990 = "69049";

struct DateCase {
  int format;
  char separator;
  std::string shown;  // 15 January 1990
};

TEST(DatePicture, EveryFormatShowsAndReadsBack) {
  const DateCase cases[] = {
      {1, '/', " 1/15/90"},
      {2, '/', " 1/15/1990"},
      {3, ',', "JAN 15,1990"},
      {4, ',', "     January 15, 1990"},
      {4, ' ', "January 15 1990     "},
      {5, '/', "15/01/90"},
      {6, '.', "15.01.1990"},
      {7, '-', "15-JAN-90"},
      {8, '-', "15-JAN-1990"},
      {9, '/', "90/01/15"},
      {10, '-', "1990-01-15"},
      {11, 0, "900115"},
      {12, 0, "19900115"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " separator '" << c.separator << "'");
    auto pic = date_picture(c.format, 0, c.separator);
    EXPECT_EQ(fmt(kJan15_1990, pic), c.shown);
    EXPECT_EQ(unfmt(c.shown, pic), kJan15_1990);
  }
}

TEST(DatePicture, ApplicationFormatOne) {
  auto pic = app_date_picture();
  EXPECT_EQ(fmt("69049", pic), " 1/15/90");
  EXPECT_EQ(fmt("0", pic), "  /  /  ");
  EXPECT_EQ(fmt("109212", pic), "  /  /  ");
  EXPECT_EQ(fmt("36528", pic), " 1/01/01");
  EXPECT_EQ(fmt("69322", pic), "10/15/90");
  EXPECT_EQ(fmt("69049.9", pic), " 1/15/90");  // read as a whole number
  struct {
    const char* text;
    const char* day_number;
  } reads[] = {{"01/15/90", "69049"},
               {" 1/15/90", "69049"},
               {"1-15-90", "69049"},
               {"2/30/90", "0"},
               {"  /  /  ", "0"},
               {"13/01/90", "0"},
               {"1/15", "36177"} /* no year: 1900 */,
               {"\t\b 2/28/00", "36221"}};
  for (const auto& r : reads) EXPECT_EQ(unfmt(r.text, pic), r.day_number) << r.text;
  EXPECT_EQ(fmt("0", test::blank_when_zero(pic)), "        ");
}

TEST(DatePicture, MonthNames) {
  auto full = date_picture(4, 0, ',');
  EXPECT_EQ(fmt("69341", full), "    Novenber  3, 1990");  // 3 November 1990
  EXPECT_EQ(unfmt("novenber 3, 1990", full), "69341");
  EXPECT_EQ(unfmt("November 3, 1990", full), "0");  // not the table's spelling
  EXPECT_EQ(fmt("69341", date_picture(4, 0, ' ')), "Novenber 3 1990     ");
  auto abbr = date_picture(7, 0, '-');
  EXPECT_EQ(unfmt("3-nov-90", abbr), "69341");
  EXPECT_EQ(unfmt("3-XYZ-90", abbr), "0");

  Months custom = default_months();
  custom.abbr[1] = "JNR";
  auto pic = date_picture(3, 0, ',');
  EXPECT_EQ(format_value(kJan15_1990, pic.data(), custom), "JNR 15,1990");
  EXPECT_EQ(unformat_value("jnr 15,1990", pic.data(), custom), kJan15_1990);
  EXPECT_EQ(default_months().full[11], "Novenber");
  EXPECT_EQ(default_months().abbr[0], "   ");
}

struct TimeCase {
  int format;
  int32_t value;
  std::string shown;
};

TEST(TimePicture, FormatsShowAndReadBack) {
  const int32_t midnight = 1, t0905 = 3270001, t0005 = 30001, t1305 = 4710001, t1230 = 4500001, t130509 = 4710901;
  const TimeCase cases[] = {
      {1, midnight, "24:00"}, {1, t0905, " 9:05"},   {1, t0005, " 0:05"},      {1, t1305, "13:05"},
      {2, t0905, "0905"},     {2, midnight, "2400"}, {3, midnight, "12:00AM"}, {3, t1305, " 1:05PM"},
      {3, t1230, "12:30PM"},  {3, t0005, "12:05AM"}, {4, t130509, "13:05:09"}, {4, midnight, "24:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " value " << c.value);
    auto pic = time_picture(c.format);
    EXPECT_EQ(fmt(std::to_string(c.value), pic), c.shown);
    EXPECT_EQ(unfmt(c.shown, pic), std::to_string(c.value));
  }
}

TEST(TimePicture, NoTimeInvalidAndOddInput) {
  auto pic = time_picture(1);
  EXPECT_EQ(fmt("0", pic), "  :  ");
  EXPECT_EQ(fmt("8640001", pic), "  :  ");
  EXPECT_EQ(fmt("0", test::blank_when_zero(pic)), "     ");
  EXPECT_EQ(unfmt("  :  ", pic), "0");
  EXPECT_EQ(unfmt("00:00", pic), "0");
  EXPECT_EQ(unfmt("25:00", pic), "0");
  EXPECT_EQ(unfmt("9:61", pic), "0");
  auto ampm = time_picture(3);
  EXPECT_EQ(unfmt(" 1:05pm", ampm), "390001");  // only an upper-case P means afternoon
}

}  // namespace
}  // namespace tagset
