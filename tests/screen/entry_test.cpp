// accept_field over entry fields: the string editor, the picture editors,
// placeholders, backward moves, alert keys and field selection.
#include "core/errors.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen/statements.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using keys::kEnter;
using keys::kEsc;

class EntryTest : public ScreenTest {
 protected:
  // A window with one string entry field of `width` at row 2, column 3 of a window at 5, 10.
  Operand one_field(Operand var, int width, uint16_t options) {
    const Operand pic = picture(string_picture(width));
    ScreenBuilder s(b);
    s.window(4, 40).at(5, 10).colour(0x1F);
    s.entry(2, 3, var, pic, {.flags = options});
    return s.end();
  }
  std::string field_text(int width) { return row(6, 12, width); }
  // A window at 5, 10 with two string entry fields of `pic`, at rows 1 and 2, column 1.
  Operand two_fields(Operand first, Operand second, Operand pic, uint16_t second_options) {
    ScreenBuilder s(b);
    s.window(4, 40).at(5, 10);
    s.entry(1, 1, first, pic);
    s.entry(2, 1, second, pic, {.flags = second_options});
    return s.end();
  }
};

struct TypingCase {
  const char* name;
  const char* initial;
  // With 0 the field has no insert or overwrite option of its own and follows the global mode.
  uint16_t options;
  std::vector<uint16_t> keys;
  const char* stored;
  int bells;
};

class StringEditor : public EntryTest, public ::testing::WithParamInterface<TypingCase> {};

// Types the keys of one case into an 8-character field and completes it with Enter. The variable
// and the display must both hold the result, padded with blanks to the full width.
TEST_P(StringEditor, StoresWhatWasTyped) {
  const TypingCase& c = GetParam();
  const Operand var = b.string_var(8, c.initial);
  open_screen(one_field(var, 8, c.options));
  for (uint16_t k : c.keys) term.push_key(k);
  term.push_key(kEnter);
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(get_text(var), c.stored);
  EXPECT_EQ(field_text(8), c.stored);
  EXPECT_EQ(term.bells(), c.bells);
}

using namespace keys;
INSTANTIATE_TEST_SUITE_P(
    Keys, StringEditor,
    ::testing::Values(
        TypingCase{"overwrite", "ABCDEF", kOptOverwrite, {'x', 'y'}, "xyCDEF  ", 0},
        TypingCase{"insert", "ABCDEF", kOptInsert, {'x', 'y'}, "xyABCDEF", 0},
        TypingCase{"insert_into_full_rings", "ABCDEFGH", kOptInsert, {'x'}, "ABCDEFGH", 1},
        TypingCase{"upper_case", "", kOptUpper, {'a', 'b'}, "AB      ", 0},
        TypingCase{"backspace_insert_pulls_left", "ABCD", kOptInsert, {kRight, kRight, kBackspace}, "ACD     ", 0},
        TypingCase{"backspace_overwrite_blanks", "ABCD", kOptOverwrite, {kRight, kRight, kBackspace}, "A CD    ", 0},
        TypingCase{"backspace_at_start_does_nothing", "AB", 0, {kBackspace}, "AB      ", 0},
        TypingCase{"left_at_start_rings", "AB", 0, {kLeft}, "AB      ", 1},
        TypingCase{"del_pulls_left", "ABCD", 0, {kDel}, "BCD     ", 0},
        TypingCase{"end_then_type", "AB", kOptOverwrite, {kEnd, 'C'}, "ABC     ", 0},
        TypingCase{"ctrl_end_blanks_rest", "ABCD", 0, {kRight, kCtrlEnd}, "A       ", 0},
        TypingCase{"ctrl_home_blanks_all", "ABCD", kOptOverwrite, {kCtrlHome, 'Z'}, "Z       ", 0},
        TypingCase{"pad_star_inserts_blank", "ABCD", 0, {kPadStar}, " ABCD   ", 0},
        TypingCase{"switch_case", "abcd", kOptOverwrite, {kCtrlBackslash, kCtrlBackslash}, "ABcd    ", 0},
        TypingCase{"left_justify", "   XY", kOptLeftJustify, {}, "XY      ", 0},
        TypingCase{"unknown_key_rings", "AB", 0, {kF5}, "AB      ", 1},
        TypingCase{"tab_to_the_last_position", "ABCD", kOptOverwrite, {kTab, 'Z'}, "ABCD   Z", 0},
        TypingCase{"tab_at_the_last_position_rings", "ABCD", 0, {kTab, kTab}, "ABCD    ", 1},
        TypingCase{"shift_tab_to_the_stop_before", "ABCD", kOptOverwrite, {kEnd, kShiftTab, 'Z'}, "ZBCD    ", 0},
        TypingCase{"end_of_a_full_field", "ABCDEFGH", kOptOverwrite, {kEnd, 'Z'}, "ABCDEFGZ", 0},
        // Typed past the end: each key beyond the last position rings and is dropped,
        // Backspace then takes back the last character typed.
        TypingCase{"typing_past_the_end_rings", "", kOptOverwrite, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'},
                   "ABCDEFGH", 2},
        TypingCase{"past_the_end_in_insert_mode_rings", "", kOptInsert, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'},
                   "ABCDEFGH", 1},
        TypingCase{"backspace_past_the_end", "", kOptOverwrite, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', kBackspace, 'Z'},
                   "ABCDEFGZ", 1},
        TypingCase{"end_then_two_keys", "ABCDEFGH", kOptOverwrite, {kEnd, 'Z', 'Y'}, "ABCDEFGZ", 1},
        TypingCase{"ctrl_right_and_left_by_words", "AB CD EF", kOptOverwrite, {kCtrlRight, kCtrlRight, kCtrlLeft, 'x'},
                   "AB xD EF", 0},
        TypingCase{"auto_skip_off_the_end", "", kOptOverwrite | kOptAutoSkip, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
                   "ABCDEFGH", 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

// With the bell switched off (B=N) the dropped key flashes the screen instead, and the
// screen is back to normal afterwards.
TEST_F(EntryTest, TypingPastTheEndFlashesWhenTheBellIsOff) {
  r.settings.sound = false;
  const Operand var = b.string_var(4, "");
  open_screen(one_field(var, 4, kOptOverwrite));
  term.push_text("Marga");
  term.push_key(kEnter);
  accept_field();
  EXPECT_EQ(get_text(var), "Marg");
  EXPECT_EQ(term.bells(), 0);
  EXPECT_EQ(term.flashes(), 1);
  EXPECT_FALSE(term.flashing());
}

// The picture is a plain string one, so the refusal of 'x' comes from the variable's numeric type.
// Ctrl-Home clears the field first, and the accepted 1 and 2 then make 12.
TEST_F(EntryTest, DigitsOnlyForNumberVariables) {
  const Operand n = b.short_var(0);
  open_screen(one_field(n, 5, kOptOverwrite));
  term.push_keys({kCtrlHome, '1', 'x', '2', kEnter});
  accept_field();
  EXPECT_EQ(get_long(n), 12);
  EXPECT_EQ(term.bells(), 1);
}

// A blank required field is refused with the bell and a word in the field, the cursor
// staying at its start; the key typed next is the field's like any other: a letter goes
// in (it used to be swallowed, "Pets" becoming "ets"), Esc leaves.
TEST_F(EntryTest, RequiredFieldSaysWhyAndTakesTheNextKey) {
  // Both windows are declared first: an open screen points into the area, which
  // declaring more may move.
  const Operand var = b.string_var(10);
  const Operand single = one_field(var, 10, kOptRequired | kOptOverwrite);
  const Operand other = b.string_var(10, "KEEP");
  const Operand pic = picture(string_picture(10)), blank = b.string_var(10);
  const Operand pair = two_fields(other, blank, pic, kOptRequired);
  open_screen(single);
  term.push_key(kEnter);
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(6, 12, 10), "Required  ");
    EXPECT_EQ(t.bells(), 1);
    const platform::Screen& s = t.screen();
    EXPECT_TRUE(s.cursor_visible);
    EXPECT_EQ(s.cursor_row, 6);
    EXPECT_EQ(s.cursor_col, 12);
  });
  term.push_key('P');
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(6, 12, 10), "P         ");
    EXPECT_EQ(t.screen().cursor_col, 13);
  });
  term.push_keys({'e', 't', 's', kEnter});
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(get_text(var), "Pets      ");
  EXPECT_EQ(term.script_left(), 0u);

  // Refused again, then Esc: the field is left backward as from a blank field.
  open_screen(pair);
  select_field_ref(2);
  term.push_keys({kEnter, kEsc, kEnter});  // the Esc goes back to field 1, which Enter completes
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(get_text(other), "KEEP      ");
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(EntryTest, AlertKeyLeavesTypedTextUnstored) {
  const Operand var = b.string_var(6, "OLD");
  const Operand pic = picture(string_picture(6)), other = b.string_var(6);
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, other, pic);
  s.entry(3, 3, var, pic, {.flags = kOptOverwrite});
  open_screen(s.end());
  add_alert(keys::kF10, keys::kF10);
  // The first Enter completes field 1. The letters then go into field 2, where F10 ends the accept
  // before anything is stored.
  term.push_keys({kEnter, 'N', 'E', 'W', keys::kF10});
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(current_field(), 2);
  EXPECT_EQ(last_key(), 2058);
  EXPECT_TRUE(alert_flag());
  // The variable and the display differ from here on: the typed text stays in the field's cells,
  // on row 5 + 3 - 1 = 7, while the variable keeps its old value.
  EXPECT_EQ(get_text(var), "OLD   ");
  EXPECT_EQ(row(7, 12, 6), "NEW   ");
}

TEST_F(EntryTest, EscRestoresThenGoesBack) {
  const Operand first = b.string_var(4, "ONE"), second = b.string_var(4, "TWO");
  open_screen(two_fields(first, second, picture(string_picture(4)), kOptOverwrite));
  select_field_ref(2);
  term.push_keys({'X', kEsc});
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(6, 10, 4), "TWO "); });
  term.push_keys({kEsc, kEnter});  // the second Esc moves to field 1, which Enter completes
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(get_text(second), "TWO ");
  EXPECT_EQ(term.bells(), 0);
}

// Placeholders complete without a key, whether they are reached going forwards or backwards. That
// gives the procedure a turn between entry fields: accept_field returns the placeholder's number.
TEST_F(EntryTest, BackwardMovesLandOnPlaceholders) {
  const Operand var = b.string_var(4), pic = picture(string_picture(4));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.placeholder();
  s.placeholder();
  s.entry(2, 1, var, pic);
  open_screen(s.end());
  // The first accept completes the first placeholder at once.
  EXPECT_EQ(accept_field(), 1);
  select_field_ref(3);
  term.push_key(kEsc);
  // Esc leaves field 3 backwards and reaches placeholder 2, which completes at once.
  EXPECT_EQ(accept_field(), 2);
  // The key stays readable after the placeholder completes, so the procedure can tell a backward
  // move from a forward one.
  EXPECT_EQ(last_key(), kEsc);
  // A relative reference: the field before the current one.
  select_field_ref(static_cast<int16_t>(0xC000 - 1));
  // C000h stands for the current field, here 2, and the distance is added to it: C000h - 1 gives
  // field 1, again a placeholder that needs no key.
  EXPECT_EQ(accept_field(), 1);
}

TEST_F(EntryTest, FieldNumbersByTheOperandsTheBuilderGaveBack) {
  const Operand var = b.string_var(4), pic = picture(string_picture(4)), choice = b.string_var(8);
  ScreenBuilder s(b);
  s.window(6, 40).at(5, 10);
  const Operand first = s.placeholder();
  const Operand label = s.text(2, 1, "Name:");
  const Operand name = s.entry(2, 7, var, pic);
  const Operand menu = s.menu(choice).last();
  s.item(4, 1, " YES ");
  const Operand yes = s.last();
  const Operand screen = s.end();
  EXPECT_EQ(field_number(name), 0) << "no screen is open";
  open_screen(screen);
  EXPECT_EQ(field_number(first), 1);
  EXPECT_EQ(field_number(name), 2);
  EXPECT_EQ(field_number(menu), 3);
  // Neither a text nor a menu's item is an input field.
  EXPECT_EQ(field_number(label), 0);
  EXPECT_EQ(field_number(yes), 0);
}

TEST_F(EntryTest, BackwardFromTheFirstFieldRingsAndStays) {
  const Operand var = b.string_var(4);
  open_screen(one_field(var, 4, 0));
  // Up has no field to go to, so it rings and the same accept goes on; the Q and Enter after it
  // are still taken.
  term.push_keys({keys::kUp, 'Q', kEnter});
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(get_text(var), "Q   ");
}

TEST_F(EntryTest, CompleteRemainingVisitsEachFieldAndEndsAtTheLast) {
  const Operand a = b.string_var(3, "A"), c = b.string_var(3, "C");
  const Operand pic = picture(string_picture(3)), z = b.string_var(3, "Z");
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(1, 1, a, pic);
  // Required, but the variable already has a value, so this field can complete by itself.
  s.entry(2, 1, c, pic, {.flags = kOptRequired});
  s.entry(3, 1, z, pic);
  open_screen(s.end());
  // Minus 1 names no field: it switches on the mode in which the remaining fields complete without
  // keys, as the next two accepts show.
  select_field_ref(-1);
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(accept_field(), 2);
  // The procedure refuses field 2 and selects it again: that ends the mode, so the
  // field waits for keys instead of completing again by itself.
  select_field_ref(2);
  term.push_keys({'Q', kEnter});
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(get_text(c), "Q  ");
  // Keys left over here would mean that field 2 had completed by itself again.
  EXPECT_EQ(term.script_left(), 0u);

  // The field is chosen before the mode is switched on, because selecting a field ends the mode,
  // as seen above; the other way round the accepts would wait for keys.
  select_field_ref(1);
  select_field_ref(-1);
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(accept_field(), 3);
  // Completing the last field ends the mode by itself, so the next accept would read keys again.
  EXPECT_FALSE(current_screen()->complete_remaining);
}

TEST_F(EntryTest, AcceptWithoutAScreenIsFatal) {
  expect_end(255, [] { accept_field(); });
  EXPECT_EQ(r.error, kErrRunTimeHalt);
}

// --- numeric, date and pattern pictures --------------------------------------------------

TEST_F(EntryTest, NumericRightEntryPushesDigitsLeft) {
  // Digits enter at the right end and push the earlier ones left: 1, 2, 3 show as "  1", " 12",
  // "123". A digit is refused once the first position is taken, since pushing further would lose
  // it.
  const Operand n = b.short_var(5), pic = picture(app_numeric_picture(3));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, n, pic, {.flags = kOptInsert});
  open_screen(s.end());
  // While edited, leading zeros show as blanks (the leading positions carry the blank-zero mark).
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(6, 12, 3), "  5"); });
  term.push_key('1');  // the first digit clears the field
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(6, 12, 3), "  1"); });
  term.push_keys({'2', '3'});
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(6, 12, 3), "123"); });
  term.push_key('4');  // full: refused
  term.push_key(kEnter);
  accept_field();
  EXPECT_EQ(get_long(n), 123);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(row(6, 12, 3), "123");
  // Backspace drops the digit at the cursor and pulls the rest right.
  term.push_keys({'4', '5', kBackspace, kEnter});
  select_field_ref(1);
  accept_field();
  EXPECT_EQ(get_long(n), 4);
  EXPECT_EQ(row(6, 12, 3), "  4");  // shown through the picture again
}

TEST_F(EntryTest, RightEntryWithDecimalsGoesOnIntoTheDecimals) {
  // "##.##" with digits entering at the last integer digit: once the integer part is
  // full, the next digits fill the decimals one after the other.
  const Operand n = b.real_var(0);
  NumericPictureOptions o;
  o.integer_digits = 2;
  o.decimals = 2;
  PictureBytes bytes = numeric_picture(o);
  // Positions take two bytes each from byte 25 on, and the point of "##.##" is position 2 counted
  // from 0. The test stops here if the layout differs, as the byte changed next would then mean
  // something else.
  ASSERT_EQ(bytes[25 + 2 * 2], '.');
  bytes[3] = 1;  // right-entry position
  const Operand pic = picture(bytes);
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, n, pic, {.flags = kOptInsert});
  open_screen(s.end());
  // 1 and 2 fill the integer part by pushing left; 3 and 4 then skip the point and go into the
  // decimals from left to right.
  term.push_keys({'1', '2', '3', '4', kEnter});
  accept_field();
  EXPECT_EQ(row(6, 12, 5), "12.34");
  EXPECT_DOUBLE_EQ(get_real(n), 12.34);
  // No bell, unlike the picture without decimals, where a digit typed into a full field is
  // refused.
  EXPECT_EQ(term.bells(), 0);
}

// With the overwrite option the cursor moves over the digit positions and each digit replaces the
// one under it. From 0000, Right goes to the hundreds and 7 makes 0700, so the minus gives -700.
TEST_F(EntryTest, NumericCursorModeAndSigns) {
  const Operand n = b.long_var(0);
  NumericPictureOptions four_digits;
  four_digits.integer_digits = 4;
  four_digits.left_sign = '-';
  const Operand pic = picture(numeric_picture(four_digits));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, n, pic, {.flags = kOptOverwrite});
  open_screen(s.end());
  // No Enter is queued: the sign key itself must complete the field, or the accept would still be
  // waiting.
  term.push_keys({keys::kRight, '7', '-'});  // "-" completes with a minus request
  accept_field();
  EXPECT_EQ(get_long(n), -700);
}

TEST_F(EntryTest, PhonePatternClosesTheAreaCodeWithParenthesis) {
  const Operand phone = b.decimal_var(11, 0), pic = picture(phone_picture());
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, phone, pic, {.flags = kOptOverwrite});
  open_screen(s.end());
  // The closing parenthesis ends a short area code: the two digits move right against it, and the
  // cursor goes on to the first digit after it.
  term.push_keys({'1', '2', ')'});
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(6, 12, 13), "( 12)000-0000");
    // The field starts at column 12 and "( 12)" takes five columns, so the next digit goes to
    // column 17.
    EXPECT_EQ(t.screen().cursor_col, 12 + 5);
  });
  term.push_keys({'5', '5', '5', '1', '2', '3', '4', kEnter});
  accept_field();
  // The number has 9 digits, not 10: the blank in the area code counts as a leading zero and is
  // not part of the value.
  EXPECT_EQ(get_text(phone), "125551234");
  EXPECT_EQ(row(6, 12, 13), "( 12)555-1234");
}

// The date is held as a day number, 69049 for 1/15/90, and is edited through its picture. The test
// types month 02 three times and ends with Esc, with the alert key and with Enter; only Enter
// changes the variable.
TEST_F(EntryTest, PictureEditorAlertAndEsc) {
  const Operand d = b.long_var(69049);  // 1/15/90
  const Operand date = picture(app_date_picture()), other = b.string_var(2), pic2 = picture(string_picture(2));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(2, 3, d, date, {.flags = kOptOverwrite});
  s.entry(3, 3, other, pic2);
  open_screen(s.end());
  add_alert(keys::kF10, keys::kF10);
  // Esc after typing starts again from the value; an alert key then stores nothing.
  term.push_keys({'0', '2', kEsc});
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(6, 12, 8), "01/15/90"); });
  term.push_keys({'0', '2', keys::kF10});
  accept_field();
  EXPECT_EQ(get_long(d), 69049);
  EXPECT_EQ(row(6, 12, 8), " 2/15/90");  // the typed text stays
  select_field_ref(1);
  term.push_keys({'0', '2', kEnter});
  accept_field();
  // From January 15 to February 15 is 31 days.
  EXPECT_EQ(get_long(d), 69049 + 31);
}

}  // namespace
}  // namespace tagset::screen::testing

namespace tagset::screen::testing {
namespace {

TEST_F(EntryTest, DisplayAndUpdateFields) {
  const Operand name = b.string_var(6, "SMITH"), count = b.short_var(42), menu_var = b.string_var(6, " NO ");
  const Operand pic_s = picture(string_picture(6)), pic_n = picture(app_numeric_picture(3));
  const Operand one = b.short_const(1), two = b.short_const(2);
  ScreenBuilder s(b);
  s.window(6, 40).at(5, 10).colour(0x07);
  s.entry(1, 1, name, pic_s);
  s.entry(2, 1, count, pic_n);
  s.menu(menu_var).item(4, 1, " YES ").item(4, 10, " NO ");
  s.point(5, 1, 1, 5, kOmitted);
  open_screen(s.end());
  // With both limits omitted the statement covers every field of the screen, among them the menu,
  // whose choice shows as a highlighted item.
  display_fields(kOmitted, kOmitted);
  EXPECT_EQ(row(5, 10, 6), "SMITH ");
  EXPECT_EQ(row(6, 10, 3), " 42");
  // Item " NO " stands at row 4, column 10 of the window, so on the screen at 5 + 4 - 1 = 8 and 10
  // + 10 - 1 = 19. It matches although the variable is padded to 6 characters.
  EXPECT_EQ(attr(8, 19), 0x70);  // the menu's item with the variable's text is highlighted
  EXPECT_EQ(attr(8, 10), 0x07);
  // The geometry of fields, by number and of the screen itself.
  EXPECT_EQ(field_row(two), 6);
  EXPECT_EQ(field_col(two), 10);
  EXPECT_EQ(field_cols(two), 3);
  EXPECT_EQ(field_rows(one), 1);

  // An alert key leaves typed text on the screen; update_fields then takes it.
  add_alert(keys::kCtrlEnter, keys::kCtrlEnter);
  term.push_keys({'J', 'O', 'N', 'E', 'S', keys::kCtrlEnter});
  accept_field();
  EXPECT_EQ(get_text(name), "SMITH ");
  // Writes straight into the cells of the count field without any accept, so the 7 can reach the
  // variable only if update_fields reads the display.
  write_text("  7", 6, 10, 3, 0x07);
  update_fields(kOmitted, kOmitted);
  EXPECT_EQ(get_text(name), "JONES ");
  EXPECT_EQ(get_long(count), 7);
}

}  // namespace
}  // namespace tagset::screen::testing

namespace tagset::screen::testing {
namespace {

// Ins acts on the mode in force for the current field. In the first field that is the global mode;
// the second has its own through kOptOverwrite, so Ins there must leave the global one alone.
TEST_F(EntryTest, InsKeepsTheGlobalModeUnlessTheFieldSetsItsOwn) {
  const Operand plain = b.string_var(4), own = b.string_var(4), pic = picture(string_picture(4));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(1, 1, plain, pic);
  s.entry(2, 1, own, pic, {.flags = kOptOverwrite});
  open_screen(s.end());
  term.push_keys({keys::kIns, keys::kEnter});
  accept_field();
  EXPECT_TRUE(insert_mode());  // toggled for good
  // The global mode is on at this point. If this Ins reached it, it would be switched off and the
  // check below would fail.
  term.push_keys({keys::kIns, keys::kEnter});
  accept_field();
  EXPECT_TRUE(insert_mode());  // the field's own mode ends with it
}

}  // namespace
}  // namespace tagset::screen::testing

namespace tagset::screen::testing {
namespace {

TEST_F(EntryTest, CursorShapeFollowsTheMode) {
  using platform::CursorShape;
  const Operand text = b.string_var(4), number = b.short_var(0), pic = picture(string_picture(4));
  ScreenBuilder s(b);
  s.window(4, 40).at(5, 10);
  s.entry(1, 1, text, pic);
  s.entry(2, 1, number, pic);
  open_screen(s.end());
  std::vector<CursorShape> seen;
  // Each call queues one reading of the cursor shape. The hooks run later, inside accept_field,
  // and refer to seen, which therefore has to outlive both accepts.
  auto look = [&] { term.push_hook([&](platform::MemTerminal& t) { seen.push_back(t.screen().cursor_shape); }); };
  look();
  term.push_key(keys::kIns);
  look();
  // The second Ins goes back to overwriting before Enter, so the last shape depends on the number
  // field and not on a mode left on.
  term.push_keys({keys::kIns, keys::kEnter});
  look();
  term.push_key(keys::kEnter);
  accept_field();
  accept_field();
  // Underline while overwriting text, half block while inserting, and full block in the field of a
  // number variable, although both fields share one picture.
  EXPECT_EQ(seen, (std::vector<CursorShape>{CursorShape::kUnderline, CursorShape::kHalfBlock, CursorShape::kFullBlock}));
  EXPECT_FALSE(display().cursor_visible);  // hidden when the field is left
}

}  // namespace
}  // namespace tagset::screen::testing
