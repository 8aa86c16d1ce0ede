// TAGSET02.PRO, procedure SEL_CAT: choosing what mailing labels print, then printing them. The
// category field takes one number as it always did (Enter prints that category; a number that
// names none, or nothing, opens the category list), several ("1,3,7", "2-5") or everyone ("*",
// "ALL", or marked with F2 in the category list); F5 switches the order between name and ZIP code,
// F6 between a label for every person chosen and one for each address (the first person at it
// in name order), for a household mailing.
#include <algorithm>
#include <string>
#include <vector>

#include "app/category_marks.h"
#include "app/choose_category.h"
#include "app/globals.h"
#include "app/mailing_choice.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "files/statements.h"
#include "format/picture_builder.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "screen/keys.h"
#include "screen/screen_builder.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

constexpr int kTypedWidth = 16;
constexpr int kMessageRow = 6, kOrderRow = 9, kHouseholdRow = 10;
constexpr uint8_t kColour = 0x30;

struct {
  Operand saved_action;  // the action code around a call of the category list
  Operand typed;         // STRING 16: what the category field holds
  Operand screen, category, done;
  MailingOrder order = MailingOrder::kName;
  bool one_per_address = false;
} m;

void show_line(int row, const std::string& text) {
  std::string line = text;
  line.resize(28, ' ');
  screen::write_text(line, screen::field_row(m.screen) + row - 1, screen::field_col(m.screen) + 2, -1, kColour);
}

void show_order() {
  show_line(kOrderRow, std::string("(F5) Order: ") + (m.order == MailingOrder::kZip ? "ZIP CODE" : "NAME"));
}

void show_household() {
  show_line(kHouseholdRow, std::string("(F6) One per Address: ") + (m.one_per_address ? "YES" : "NO"));
}

bool all_digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Next print_several(const std::string& typed);

// One category number, or nothing, typed: as it always was. The labels of the category
// typed, or of one chosen from the list.
Next print_one(const std::string& typed) {
  put(G.category, typed.empty() ? 0 : std::stoi(typed));
  let(G.categories.cat_no, G.category);
  files::GET(G.categories.file, G.categories.cat_key);
  if (when(error_code() != kErrNone)) {
    // No such category (an unknown number, 0, or just Enter): choose one from the list,
    // or mark several there.
    CategoryMarks& marks = category_marks();
    marks = CategoryMarks{.on = true};
    const bool chosen = choose_category(m.saved_action) && get_long(G.categories.cat_no) != 0;
    marks.on = false;
    if (when(chosen && !marks.marked.empty())) {
      std::string several;
      for (const CategoryMarks::Mark& k : marks.marked) several += (several.empty() ? "" : ",") + std::to_string(k.number);
      put(m.typed, several);
      screen::display_fields(kOmitted, kOmitted);
      return print_several(several);
    }
    if (when(!chosen)) {
      go_to_field(m.category);
      return Next::kStay;
    }
    let(G.category, G.categories.cat_no);
    put(m.typed, std::to_string(get_long(G.category)));
    screen::display_fields(kOmitted, kOmitted);
  }
  mailing_choice() = MailingChoice{.categories = {static_cast<int>(get_long(G.category))},
                                   .order = m.order,
                                   .one_per_address = m.one_per_address};
  invoke_procedure(G.proc.PRNT_LABELS);
  // Left at once, as through the placeholder after the field, so that a word the print
  // left for the bottom row shows over the menu rather than for a placeholder's turn.
  return finish_window();
}

// Several categories or everyone: each number typed must name a category; of a range,
// those that name none are passed over.
Next print_several(const std::string& typed) {
  std::string error;
  std::optional<MailingChoice> choice = read_categories(typed, &error);
  if (choice && !choice->everyone) {
    std::vector<int> there;
    for (int n : choice->categories) {
      put(G.categories.cat_no, n);
      files::GET(G.categories.file, G.categories.cat_key);
      const bool ranged = std::find(choice->in_ranges.begin(), choice->in_ranges.end(), n) != choice->in_ranges.end();
      if (when(error_code() == kErrNone)) {
        there.push_back(n);
      } else if (!ranged) {
        error = "NO CATEGORY " + std::to_string(n);
        break;
      }
    }
    if (error.empty() && there.empty()) error = "NO CATEGORY IN " + clip(typed).substr(0, 14);
    if (error.empty()) choice->categories = there;
    else choice.reset();
  }
  if (!choice) {
    show_line(kMessageRow, error);
    tagset::beep();
    go_to_field(m.category);
    return Next::kStay;
  }
  choice->order = m.order;
  choice->one_per_address = m.one_per_address;
  put(G.category, choice->everyone ? 0 : choice->categories.front());
  mailing_choice() = *choice;
  invoke_procedure(G.proc.PRNT_LABELS);
  // Left at once, as through the placeholder after the field, so that a word the print
  // left for the bottom row shows over the menu rather than for a placeholder's turn.
  return finish_window();
}

Next print_category() {
  show_line(kMessageRow, "");
  std::string typed = clip(get_text(m.typed));
  typed.erase(0, typed.find_first_not_of(' '));
  return all_digits(typed) && typed.size() <= 4 ? print_one(typed) : print_several(typed);
}

Next alert(uint16_t key) {
  if (key == keys::kF5) {
    m.order = m.order == MailingOrder::kZip ? MailingOrder::kName : MailingOrder::kZip;
    show_order();
  } else if (key == keys::kF6) {
    m.one_per_address = !m.one_per_address;
    show_household();
  }
  go_to_field(m.category);
  return Next::kStay;
}

}  // namespace

void declare_SEL_CAT(ProcedureBuilder& b) {
  using namespace screen;
  m.saved_action = b.short_var();
  m.typed = b.string_var(kTypedWidth);
  const Operand text = b.picture(string_picture(kTypedWidth));
  ScreenBuilder s(b);
  s.window(11, 32).colour(kColour).help("SEL_CAT");
  const Style box = colour_of(kColour);
  const std::string inner(30, ' ');
  for (int r = 1; r <= 11; ++r) {
    std::string line;
    if (r == 1)
      line = "\xC9" + std::string(30, '\xCD') + "\xBB";
    else if (r == 3)
      line = "\xCC" + std::string(30, '\xCD') + "\xB9";
    else if (r == 11)
      line = "\xCA" + std::string(30, '\xCD') + "\xBC";
    else
      line = "\xBA" + inner + "\xBA";
    s.text(r, 1, line, box);
  }
  s.text(2, 4, "SELECT CATEGORY FOR LABELS");
  s.text(5, 4, "Category:");
  s.text(7, 3, "(ENTER) To Choose from List");
  s.text(8, 3, "\"1,3\" several  \"*\" everyone");
  s.placeholder();
  m.category = s.entry(5, 15, m.typed, text,
                       FieldOpts{.flags = kOptInsert, .colour = kColour, .selected = 0x70, .designed = true});
  m.done = s.placeholder();
  m.screen = s.end();
}

void SEL_CAT() {
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  clear(G.selection);
  clear(m.typed);
  m.order = MailingOrder::kName;
  m.one_per_address = false;
  screen::display_fields(kOmitted, kOmitted);
  show_order();
  show_household();
  run_window({.fields = {{m.category, print_category}, {m.done, finish_window}},
              .alerts = {keys::kF5, keys::kF6},
              .on_alert = alert});
}

}  // namespace tagset::app
