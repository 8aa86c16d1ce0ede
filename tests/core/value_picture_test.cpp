// Picture variables: numbers are formatted through the picture, strings kept as
// typed, and reading one as a number or into another picture reads it back first.
#include <gtest/gtest.h>

#include "core/value.h"
#include "format/picture.h"
#include "format/picture_builder.h"
#include "tests/core/value_fixture.h"

namespace tagset {
namespace {

using testing::decimal_val;
using testing::long_val;
using testing::picture_val;
using testing::real_val;
using testing::short_val;
using testing::string_val;
using testing::text_val;
using testing::Val;

const PictureBytes kTwoDigits = app_numeric_picture(2);
const PictureBytes kDate = app_date_picture();  // format 1: " 1/15/90"
const PictureBytes kLongDate = date_picture(2);  // " 1/15/1990"
const PictureBytes kPhone = phone_picture();
constexpr int32_t kJan15th1990 = 69049;

TEST(PictureValues, NumbersAreFormattedStringsStoredAsTyped) {
  Val v = picture_val(kTwoDigits.data());
  assign(long_val(7), v);
  EXPECT_EQ(v.text(), " 7");
  assign(short_val(123), v);
  EXPECT_EQ(v.text(), "**");
  assign(real_val(7.6), v);
  EXPECT_EQ(v.text(), " 8");
  assign(text_val("abc"), v);
  EXPECT_EQ(v.text(), "ab");
  store_text(v, "x");
  EXPECT_EQ(v.text(), "x ");
  store_long(v, 0);
  EXPECT_EQ(v.text(), " 0");

  Val date = picture_val(kDate.data());
  store_long(date, kJan15th1990);
  EXPECT_EQ(date.text(), " 1/15/90");
}

TEST(PictureValues, ReadAsNumbersThroughThePictureAsStringsAsStored) {
  Val phone = picture_val(kPhone.data(), "(312)555-1212");
  Val d = decimal_val(11, 0);
  assign(phone, d);
  EXPECT_EQ(d.bytes, (std::vector<uint8_t>{0x00, 0x31, 0x25, 0x55, 0x12, 0x12}));
  Val t = string_val(13);
  assign(phone, t);
  EXPECT_EQ(t.text(), "(312)555-1212");

  Val date = picture_val(kDate.data(), "01/15/90");
  EXPECT_EQ(as_long(date), kJan15th1990);
  EXPECT_EQ(compare(date, long_val(kJan15th1990)), 0);  // string against number: as reals
  EXPECT_EQ(compare(date, text_val("01/15/90")), 0);    // string against string: stored text
  Val n = picture_val(kTwoDigits.data(), " 7");
  add(short_val(1), n);
  EXPECT_EQ(n.text(), " 8");
}

TEST(PictureValues, PictureToPictureReadsBackThenFormats) {
  Val from = picture_val(kDate.data(), " 1/15/90");
  Val to = picture_val(kLongDate.data());
  assign(from, to);
  EXPECT_EQ(to.text(), " 1/15/1990");
  EXPECT_EQ(field_text(from, kLongDate.data(), 10), " 1/15/1990");
  EXPECT_EQ(field_text(long_val(5), kTwoDigits.data(), 2), " 5");
  EXPECT_EQ(field_text(text_val("12345"), kTwoDigits.data(), 2), "12");  // as typed, cut
  EXPECT_EQ(field_text(long_val(5), nullptr, 3), "5  ");
}

TEST(PictureValues, MonthNamesComeFromTheOptions) {
  Months months = default_months();
  months.abbr[1] = "ENE";
  set_months(&months);
  const PictureBytes named = date_picture(3);  // "AAA Z#S####"
  Val v = picture_val(named.data());
  store_long(v, kJan15th1990);
  EXPECT_EQ(v.text().substr(0, 3), "ENE");
  EXPECT_EQ(as_long(v), kJan15th1990);
  set_months(nullptr);
  store_long(v, kJan15th1990);
  EXPECT_EQ(v.text().substr(0, 3), "JAN");
}

TEST(PictureValues, PicturedEntriesReadLikePictureVariables) {
  static std::string shown;
  set_entry_access({[](const Ref&) { return shown; }, nullptr});
  Ref entry;
  entry.type = Type::kEntry;
  entry.picture = kPhone.data();
  entry.size = 13;
  shown = "(   )555-1212";
  EXPECT_EQ(as_long(entry), 5551212);
  Val t = string_val(13);
  assign(entry, t);
  EXPECT_EQ(t.text(), shown);
  set_entry_access({});
}

}  // namespace
}  // namespace tagset
