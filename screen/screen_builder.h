// ScreenBuilder: declares a screen structure (the kind-49 header and its entries) in
// a procedure's area, so that a screen reads as a few lines:
//
//   ScreenBuilder s(b);                       // b: the procedure's AreaBuilder
//   s.window(7, 40).at(5, 20).colour(0x1F).help("CAT_F");
//   s.box(1, 1, 7, 40);                       // double-line box, run-length coded
//   s.text(2, 3, "Category number:");
//   s.entry(2, 21, cat_no, pic_2, {.flags = kOptRequired});
//   s.menu(choice).item(5, 5, " SAVE ").item(5, 15, " CANCEL ");
//   Operand screen = s.end();
//
// Operands the entries need (positions, help topics, choice keys, go-back
// references) are declared as constants after the entries by end(); declare
// variables and pictures before the screen. Nothing else may be declared in the
// area between the builder's construction and end() (the builder stops the
// program with a message when that happens).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/area_builder.h"
#include "screen/screen_format.h"

namespace tagset::screen {

// The designed colour and flags of a display entry. The default takes the colour
// already under the entry (the screen colour, or a colour area's).
struct Style {
  uint8_t colour = 0;
  uint16_t flags = kFlagUnder;
};
inline Style colour_of(uint8_t attr, uint16_t flags = 0) { return Style{attr, flags}; }

// Options of an input field or menu item. By default it takes the colour under it
// and is shown in reverse while selected.
struct FieldOpts {
  uint16_t flags = 0;  // kOpt... options (high byte) and extra entry flags
  uint8_t colour = 0;
  uint8_t selected = 0;
  bool designed = false;    // use `colour` / `selected` instead of the defaults
  std::string help;         // the field's help topic
  Operand back = kOmitted;  // the field to go back to (a field's operand) ...
  int back_ref = 0;         // ... or a field reference (0 none; 0xC000 - 1: the one before)
  char key = 0;             // menu items: the choice key (0: the first non-blank character)
};

class ScreenBuilder {
 public:
  explicit ScreenBuilder(AreaBuilder& b);

  // --- the header ---
  Operand id() const { return id_; }
  ScreenBuilder& full();
  ScreenBuilder& window(int rows, int cols);
  ScreenBuilder& at(int row, int col);  // 0 leaves that one to the placement rules
  ScreenBuilder& at(Operand row, Operand col);  // SHORT variables, read when the screen opens
  ScreenBuilder& colour(uint8_t attr);
  ScreenBuilder& help(std::string_view topic);

  // --- display entries (each returns the entry's operand id) ---
  Operand text(int row, int col, std::string_view text, Style s = {});  // runs coded where shorter
  Operand stored_text(int row, int col, std::vector<uint8_t> bytes, bool rle, Style s = {});
  Operand blank(int row, int col, int length, Style s = {});  // a text entry without text
  Operand display(int row, int col, Operand picture, Style s = {});
  Operand colour_area(int row, int col, int rows, int cols, uint8_t attr, uint16_t flags = 0);
  void box(int row, int col, int rows, int cols, bool double_line = true, Style s = {});

  // --- repeat groups: entries declared until end_repeat() belong to the group ---
  Operand repeat(int rows_down, int cols_across = 1, int row_step = 1, int col_step = 0, Operand index = kOmitted);
  void end_repeat();

  // --- input fields ---
  Operand placeholder(FieldOpts o = {});  // at the window's origin
  Operand placeholder(int row, int col, FieldOpts o = {});
  Operand entry(int row, int col, Operand variable, Operand picture, FieldOpts o = {});
  Operand pause(int row, int col, Operand text_variable, FieldOpts o = {});
  Operand point(int row, int col, int bar_rows, int bar_cols, Operand variable, FieldOpts o = {});
  ScreenBuilder& menu(Operand variable, FieldOpts o = {});
  ScreenBuilder& item(int row, int col, std::string_view text, FieldOpts o = {});
  Operand last() const { return last_; }  // the entry declared last (a menu, an item)
  int field_count() const { return fields_; }

  Operand end();

 private:
  enum class Later : uint8_t { kShort, kString };
  struct Patch {
    uint32_t at;  // descriptor offset of the operand to fill in
    Later kind;
    int number;
    std::string text;
  };
  uint8_t* at_offset(uint32_t offset) { return b_.area().desc.data() + offset; }
  uint32_t append(std::vector<uint8_t> bytes);
  std::vector<uint8_t> prefix(uint8_t kind, int row, int col, uint16_t flags, uint8_t colour, size_t size);
  Operand input_field(uint8_t kind, size_t size, int row, int col, Operand variable, Operand picture,
                      const FieldOpts& o);
  void later(uint32_t at, Later kind, int number, std::string text = {});
  uint32_t text_offset(const std::vector<uint8_t>& stored);

  AreaBuilder& b_;
  uint32_t header_ = 0;
  Operand id_ = kOmitted;
  Operand last_ = kOmitted;
  int entries_ = 0, fields_ = 0;
  uint32_t group_ = 0;  // descriptor offset of the open repeat group (0 none)
  int group_first_ = 0;
  uint32_t menu_ = 0;  // descriptor offset of the menu field taking items (0 none)
  uint32_t end_ = 0;   // where the next entry goes (0 after end())
  std::vector<Patch> patches_;
};

// Stored bytes of a text with every run of four or more equal characters coded as FFh c n.
std::vector<uint8_t> encode_runs(std::string_view text);

}  // namespace tagset::screen
