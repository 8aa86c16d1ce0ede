// Assignment between the types, comparison, truth, add/subtract, clearing and the
// string operations.
#include "core/value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/area_builder.h"
#include "core/runtime.h"
#include "tests/core/value_fixture.h"

namespace tagset {
namespace {

using testing::byte_val;
using testing::decimal_val;
using testing::long_val;
using testing::real_val;
using testing::short_val;
using testing::string_val;
using testing::text_val;
using testing::Val;

TEST(Assign, NumbersIntoNumbers) {
  Val s = short_val(0), b = byte_val(0), l = long_val(0), r = real_val(0);
  assign(long_val(70000), s);
  EXPECT_EQ(s.i16(), 4464);
  assign(long_val(-70000), s);
  EXPECT_EQ(s.i16(), -4464);
  assign(short_val(300), b);
  EXPECT_EQ(b.bytes[0], 44);
  assign(short_val(-1), b);
  EXPECT_EQ(b.bytes[0], 255);
  assign(real_val(-0.9), l);
  EXPECT_EQ(l.i32(), 0);
  assign(real_val(-40000.5), s);  // the REAL rule, not LONG then SHORT
  EXPECT_EQ(s.i16(), -7232);
  assign(long_val(INT32_MIN), r);
  EXPECT_EQ(r.real(), -2147483648.0);

  Val d = decimal_val(11, 0);
  assign(long_val(5551234567 % 1000000000), d);
  EXPECT_EQ(as_long(d), 551234567);
  assign(d, r);
  EXPECT_EQ(r.real(), 551234567.0);
}

TEST(Assign, TextIntoNumbersAndNumbersIntoText) {
  Val s = short_val(7), l = long_val(7), r = real_val(7), b = byte_val(7);
  assign(string_val(8, "   42   "), s);
  EXPECT_EQ(s.i16(), 42);
  assign(text_val("4 2"), s);
  EXPECT_EQ(s.i16(), 4);
  assign(text_val("NAME"), l);
  EXPECT_EQ(l.i32(), 0);
  assign(text_val("40000"), s);  // read as a LONG, then narrowed by the LONG rule
  EXPECT_EQ(s.i16(), 7232);
  assign(text_val("300"), b);
  EXPECT_EQ(b.bytes[0], 44);
  assign(text_val(" -1.25e2 "), r);
  EXPECT_EQ(r.real(), -125);

  Val t10 = string_val(10, "xxxxxxxxxx");
  assign(real_val(1.0 / 3), t10);
  EXPECT_EQ(t10.text(), "0.33333333");
  assign(short_val(-5), t10);
  EXPECT_EQ(t10.text(), "-5        ");
  Val d = decimal_val(3, 2);
  assign(text_val("-12.5"), d);
  assign(d, t10);
  EXPECT_EQ(t10.text(), "-12.5     ");
}

TEST(Assign, StringsAreCutOrPaddedAndGroupsAreStrings) {
  Val t5 = string_val(5, "zzzzz");
  assign(text_val("ab"), t5);
  EXPECT_EQ(t5.text(), "ab   ");
  assign(text_val("abcdefgh"), t5);
  EXPECT_EQ(t5.text(), "abcde");
  Val g = string_val(7);
  g.ref.type = Type::kGroup;
  assign(t5, g);
  EXPECT_EQ(g.text(), "abcde  ");
  EXPECT_EQ(as_text(g), "abcde  ");
}

TEST(Compare, ClassRules) {
  struct Case {
    const char* what;
    Val a, b;
    int expected;
  } cases[] = {
      {"trailing blanks never matter", text_val("Smith"), string_val(8, "Smith"), 0},
      {"shorter is blank-padded", text_val("Smith"), text_val("Smithe"), -1},
      {"blank against a control byte", text_val("ab"), text_val("ab\x01"), 1},
      {"case matters", text_val("abc"), text_val("ABC"), 1},
      {"bytes are unsigned", text_val("\xE9"), text_val("z"), 1},
      {"short against a numeric text", short_val(9), text_val("10"), -1},
      {"text against a number as reals", text_val(" 9.5 "), long_val(9), 1},
      {"short against byte", short_val(300), byte_val(44), 1},
      {"byte is unsigned", byte_val(200), short_val(-1), 1},
      {"long against short", long_val(70000), short_val(4464), 1},
      {"short against long", short_val(-1), long_val(-70000), 1},
      {"long against real", long_val(2), real_val(2.5), -1},
      {"real first", real_val(-0.0), short_val(0), 0},
      {"decimal against long", decimal_val(3, 2), long_val(0), 0},
      {"empty intermediate equals blanks", text_val(""), string_val(3), 0},
      {"NaN below every number", real_val(std::nan("")), long_val(INT32_MIN), -1},
      {"NaN equals NaN", real_val(std::nan("")), real_val(-std::nan("")), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare(c.a, c.b), c.expected) << c.what;
    EXPECT_EQ(compare(c.b, c.a), -c.expected) << c.what << " (swapped)";
  }
}

TEST(Compare, CollatingWeightsApplyToBothOperandsAndThePadding) {
  uint8_t weights[256];
  for (int i = 0; i < 256; ++i) weights[i] = static_cast<uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) weights[c] = static_cast<uint8_t>(c - 'a' + 'A');  // case-blind
  weights[' '] = 0xF0;                                                                // blank sorts last
  set_collation(weights);
  EXPECT_EQ(compare(text_val("smith"), text_val("SMITH  ")), 0);
  EXPECT_EQ(compare(text_val("Smi"), text_val("SmiZ")), 1);  // the padding blank weighs more than Z
  EXPECT_EQ(compare(text_val("b"), text_val("C")), -1);
  set_collation(nullptr);
  EXPECT_EQ(compare(text_val("b"), text_val("C")), 1);
  EXPECT_EQ(compare(text_val("Smi"), text_val("SmiZ")), -1);
}

TEST(Truth, NumbersNotZeroAndStringsNotBlank) {
  EXPECT_FALSE(is_true(short_val(0)));
  EXPECT_TRUE(is_true(byte_val(1)));
  EXPECT_TRUE(is_true(long_val(-1)));
  EXPECT_FALSE(is_true(real_val(-0.0)));
  EXPECT_TRUE(is_true(real_val(1e-300)));
  EXPECT_FALSE(is_true(decimal_val(3, 2)));
  EXPECT_FALSE(is_true(string_val(4)));
  EXPECT_FALSE(is_true(text_val("")));
  EXPECT_TRUE(is_true(string_val(4, "  x")));
  EXPECT_TRUE(is_true(text_val("0")));  // a string is true by its characters, not its number
}

TEST(Arithmetic, TheDestinationChoosesTheClass) {
  Val l = long_val(INT32_MAX);
  add(short_val(1), l);
  EXPECT_EQ(l.i32(), INT32_MIN);
  subtract(short_val(1), l);
  EXPECT_EQ(l.i32(), INT32_MAX);

  Val s = short_val(32767);
  add(byte_val(1), s);
  EXPECT_EQ(s.i16(), -32768);
  Val s2 = short_val(10);
  add(long_val(70000), s2);  // 70000 as a SHORT is 4464
  EXPECT_EQ(s2.i16(), 4474);
  add(real_val(2.9), s2);  // truncated
  EXPECT_EQ(s2.i16(), 4476);

  Val b = byte_val(250);
  add(short_val(10), b);
  EXPECT_EQ(b.bytes[0], 4);
  subtract(short_val(5), b);
  EXPECT_EQ(b.bytes[0], 255);

  Val r = real_val(1.5);
  add(text_val("2.25"), r);
  EXPECT_EQ(r.real(), 3.75);
  Val t = string_val(6, "12");
  add(real_val(0.5), t);
  EXPECT_EQ(t.text(), "12.5  ");
  Val d = decimal_val(3, 2);
  add(real_val(999.994), d);
  add(real_val(0.01), d);  // 1000.00 needs 4 digits: wraps to 0.00
  EXPECT_EQ(as_real(d), 0.0);
}

TEST(Strings, ConcatenateCentreClip) {
  const std::string a(200, 'a'), b(200, 'b');
  const std::string ab = concatenate(a, b);
  EXPECT_EQ(ab, a + std::string(55, 'b'));
  EXPECT_EQ(concatenate("ab", "cd"), "abcd");

  struct Case {
    const char* text;
    int width;
    std::string expected;
  } cases[] = {
      {"AB", 5, "  AB "},
      {"   ", 5, "     "},
      {"      ", 2, "  "},
      {"  AB", -1, " AB "},
      {"ABCDEF", 3, "ABC"},
      {"A B  ", 4, " A B"},
      {"X", 300, std::string(127, ' ') + "X" + std::string(127, ' ')},  // widths stop at 255
      {"1234567890123456789", 80, std::string(31, ' ') + "1234567890123456789" + std::string(30, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(centre(c.text, c.width), c.expected) << '"' << c.text << '"' << c.width;

  EXPECT_EQ(clip("ab c  "), "ab c");
  EXPECT_EQ(clip("   "), "");
  EXPECT_EQ(clip(" x"), " x");
}

TEST(Clear, ScalarsByMode) {
  Val s = short_val(5), l = long_val(5), r = real_val(5), b = byte_val(5), t = string_val(3, "abc");
  const int16_t shorts[] = {-32767, 0, 32767};
  const int32_t longs[] = {-2147483647, 0, 2147483647};
  const double reals[] = {-1.7976931348623E+308, 0, 1.7976931348623E+308};
  const uint8_t bytes[] = {0, 0, 255};
  for (int mode : {-1, 0, 1}) {
    clear(s, mode);
    clear(l, mode);
    clear(r, mode);
    clear(b, mode);
    EXPECT_EQ(s.i16(), shorts[mode + 1]);
    EXPECT_EQ(l.i32(), longs[mode + 1]);
    EXPECT_EQ(r.real(), reals[mode + 1]);
    EXPECT_EQ(b.bytes[0], bytes[mode + 1]);
  }
  clear(t, 0);
  EXPECT_EQ(t.text(), "   ");
  clear(t, -3);
  EXPECT_EQ(t.text(), std::string(3, '\0'));
  clear(t, 9);
  EXPECT_EQ(t.text(), "\xFF\xFF\xFF");
}

TEST(Clear, DecimalDigitsAndSign) {
  using B = std::vector<uint8_t>;
  Val d = decimal_val(11, 0);
  clear(d, 1);
  EXPECT_EQ(d.bytes, (B{0x09, 0x99, 0x99, 0x99, 0x99, 0x99}));
  clear(d, -1);
  EXPECT_EQ(d.bytes, (B{0x89, 0x99, 0x99, 0x99, 0x99, 0x99}));
  EXPECT_EQ(as_real(d), -99999999999.0);
  Val e = decimal_val(2, 2);  // even digit count: the pad nibble stays 0
  clear(e, 1);
  EXPECT_EQ(e.bytes, (B{0x09, 0x99, 0x90}));
  clear(e, 0);
  EXPECT_EQ(e.bytes, (B{0, 0, 0}));
}

TEST(Clear, GroupsFieldByFieldNestedGroupsIncluded) {
  Area area{"P", false, {}, {}};
  AreaBuilder ab(area);
  const Operand group = ab.begin_group();
  const Operand count = ab.short_var(5);
  const Operand name = ab.string_var(30, "Smith");
  const Operand inner = ab.begin_group();
  const Operand total = ab.long_var(9);
  const Operand code = ab.string_var(2, "AB");
  ab.end_group(inner);
  const Operand money = ab.decimal_var(3, 2);
  ab.end_group(group);

  Runtime r(platform::Platform{});
  RuntimeScope scope(r);
  r.local_area = &area;
  auto ref = [&](Operand id) { return r.resolve(id, Access::kWrite); };

  clear(ref(group), 1);
  EXPECT_EQ(as_long(ref(count)), 32767);
  EXPECT_EQ(as_text(ref(name)), std::string(30, '\xFF'));
  EXPECT_EQ(as_long(ref(total)), 2147483647);
  EXPECT_EQ(as_text(ref(code)), "\xFF\xFF");
  EXPECT_EQ(as_real(ref(money)), 999.99);

  clear(ref(group));
  EXPECT_EQ(as_long(ref(count)), 0);
  EXPECT_EQ(as_text(ref(name)), std::string(30, ' '));
  EXPECT_EQ(as_long(ref(total)), 0);
  EXPECT_EQ(as_text(ref(code)), "  ");
  EXPECT_EQ(as_real(ref(money)), 0);
  EXPECT_EQ(r.local_area, &area);  // the context is restored after the walk

  clear(ref(inner), -1);  // a nested group clears only its own fields
  EXPECT_EQ(as_long(ref(total)), -2147483647);
  EXPECT_EQ(as_long(ref(count)), 0);

  // A group of another procedure's area (a bound parameter) walks its own area.
  const Ref whole = ref(group), first = ref(count);
  Area other{"Q"};
  r.local_area = &other;
  clear(whole, 1);
  EXPECT_EQ(as_long(first), 32767);
  EXPECT_EQ(r.local_area, &other);
}

}  // namespace
}  // namespace tagset
