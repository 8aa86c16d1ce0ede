// The picture editor key by key: what each key does to the text shown, the value
// stored and the bell, over a three-digit number, an amount with decimals and a sign,
// a date and a phone pattern, in right-entry and cursor mode.
#include "format/picture_layout.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen/statements.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using namespace keys;

enum class Pic { kDigits3, kAmount, kDate, kPhone };

struct PictureCase {
  const char* name;
  Pic pic;
  const char* initial;  // the variable's value before
  uint16_t options;
  std::vector<uint16_t> keys;
  int completed;       // the field accept_field returns: 2 forward, 1 back onto the placeholder
  const char* stored;  // the variable's value after, as text
  const char* shown;   // the field on the screen after
  int bells;
};

class PictureEditor : public ScreenTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  // A placeholder, then the field at row 6, column 12.
  Operand field(Pic kind, const char* initial, uint16_t options) {
    Operand var = kOmitted;
    PictureBytes bytes;
    switch (kind) {
      case Pic::kDigits3:
        var = b.short_var();
        bytes = app_numeric_picture(3);
        break;
      case Pic::kAmount: {
        var = b.real_var();
        NumericPictureOptions o;
        o.integer_digits = 4;
        o.decimals = 2;
        o.left_sign = '-';
        bytes = numeric_picture(o);
        break;
      }
      case Pic::kDate:
        var = b.long_var();
        bytes = app_date_picture();
        break;
      case Pic::kPhone:
        var = b.decimal_var(11, 0);
        bytes = phone_picture();
        break;
    }
    put(var, std::string_view(initial));
    width_ = bytes[pic::kWidth];
    const Operand pic = picture(bytes);
    ScreenBuilder s(b);
    s.window(4, 40).at(5, 10);
    s.placeholder();
    s.entry(2, 3, var, pic, {.flags = options});
    open_screen(s.end());
    return var;
  }
  int width_ = 0;
};

TEST_P(PictureEditor, KeysShowAndStore) {
  const PictureCase& c = GetParam();
  const Operand var = field(c.pic, c.initial, c.options);
  for (uint16_t k : c.keys) term.push_key(k);
  select_field_ref(2);
  EXPECT_EQ(accept_field(), c.completed);
  EXPECT_EQ(get_text(var), c.stored);
  EXPECT_EQ(row(6, 12, width_), c.shown);
  EXPECT_EQ(term.bells(), c.bells);
}

constexpr uint16_t kCursorMode = kOptOverwrite, kRightEntry = kOptInsert;

INSTANTIATE_TEST_SUITE_P(
    Keys, PictureEditor,
    ::testing::Values(
        // Cursor mode: digits overwrite and the cursor moves on.
        PictureCase{"cursor_typing", Pic::kDigits3, "5", kCursorMode, {'1', '2', kEnter}, 2, "125", "125", 0},
        PictureCase{"cursor_end_types_the_last", Pic::kDigits3, "5", kCursorMode, {kEnd, '7', kEnter}, 2, "7",
                    "  7", 0},
        PictureCase{"cursor_home_after_end", Pic::kDigits3, "0", kCursorMode, {kEnd, kHome, '9', kEnter}, 2, "900",
                    "900", 0},
        PictureCase{"cursor_right_at_the_end_rings", Pic::kDigits3, "4", kCursorMode, {kEnd, kRight, kEnter}, 2,
                    "4", "  4", 1},
        PictureCase{"cursor_left_at_the_start_rings", Pic::kDigits3, "5", kCursorMode, {kLeft, kEnter}, 2, "5",
                    "  5", 1},
        PictureCase{"cursor_backspace_zeroes_the_digit_before", Pic::kDigits3, "123", kCursorMode,
                    {kEnd, kBackspace, kEnter}, 2, "103", "103", 0},
        PictureCase{"ctrl_end_zeroes_from_the_cursor", Pic::kDigits3, "123", kCursorMode, {kRight, kCtrlEnd, kEnter},
                    2, "100", "100", 0},
        PictureCase{"ctrl_home_clears", Pic::kDigits3, "45", kCursorMode, {kCtrlHome, kEnter}, 2, "0", "  0", 0},
        PictureCase{"auto_skip_completes_at_the_last", Pic::kDigits3, "0", kCursorMode | kOptAutoSkip,
                    {'1', '2', '3'}, 2, "123", "123", 0},
        // Right-entry mode: digits enter at the right and push left.
        PictureCase{"right_entry_backspace", Pic::kDigits3, "5", kRightEntry, {'1', '2', kBackspace, kEnter}, 2, "1",
                    "  1", 0},
        PictureCase{"ins_switches_to_right_entry", Pic::kDigits3, "5", kCursorMode, {kIns, '4', '2', kEnter}, 2,
                    "42", " 42", 0},
        PictureCase{"right_entry_auto_skip_when_full", Pic::kDigits3, "0", kRightEntry | kOptAutoSkip,
                    {'9', '8', '7'}, 2, "987", "987", 0},
        // Leaving backward stores nothing; Esc after typing starts again first.
        PictureCase{"esc_goes_back", Pic::kDigits3, "5", kCursorMode, {kEsc}, 1, "5", "  5", 0},
        PictureCase{"up_after_typing_goes_back_unstored", Pic::kDigits3, "5", kCursorMode, {'7', kUp}, 1, "5", "  5",
                    0},
        PictureCase{"esc_after_typing_starts_again", Pic::kDigits3, "5", kCursorMode, {'7', kEsc, kEnter}, 2, "5",
                    "  5", 0},
        PictureCase{"other_keys_ring", Pic::kDigits3, "5", kCursorMode, {kF5, 'q', kEnter}, 2, "5", "  5", 2},
        // Numbers: the decimal key, and signs that complete the field.
        PictureCase{"decimal_key_goes_to_the_decimals", Pic::kAmount, "0", kCursorMode,
                    {kRight, kRight, '1', '2', '.', '5', kEnter}, 2, "12.5", "   12.50", 0},
        // Right entry here starts at the last decimal: digits come in as hundredths.
        PictureCase{"minus_completes_negative", Pic::kAmount, "3", kRightEntry, {'4', kPadMinus}, 2, "-0.04",
                    "-   0.04", 0},
        PictureCase{"plus_completes_positive", Pic::kAmount, "-12", kRightEntry, {'+'}, 2, "12", "   12.00", 0},
        // Dates: Tab and Shift-Tab by group, a separator closes a group, a required date is not zero.
        PictureCase{"date_tab_to_the_year", Pic::kDate, "69049", kCursorMode, {kTab, kTab, '9', '1', kEnter}, 2,
                    "69414", " 1/15/91", 0},
        PictureCase{"date_shift_tab_back", Pic::kDate, "69049", kCursorMode, {kTab, kTab, kShiftTab, '2', '0', kEnter},
                    2, "69054", " 1/20/90", 0},
        PictureCase{"date_separator_closes_the_month", Pic::kDate, "69049", kCursorMode, {'3', '/', '0', '4', kEnter},
                    2, "69097", " 3/04/90", 0},
        // Typed in full, the separators fall where the cursor already is.
        PictureCase{"date_typed_with_separators", Pic::kDate, "69049", kCursorMode,
                    {'0', '3', '/', '0', '4', '/', '9', '1', kEnter}, 2, "69462", " 3/04/91", 0},
        PictureCase{"required_date_refuses_zero", Pic::kDate, "0", kCursorMode | kOptRequired,
                    {kEnter, '0', '1', '0', '1', '9', '0', kEnter}, 2, "69035", " 1/01/90", 1},
        // Patterns: a literal typed that opens no later group rings.
        PictureCase{"phone_unknown_literal_rings", Pic::kPhone, "0", kCursorMode, {'5', 'x', kEnter}, 2,
                    "5000000000", "(500)000-0000", 1}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace tagset::screen::testing
