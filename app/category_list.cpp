// TAGSET06.PRO, procedure CAT_T: the category list (CAT_T), in number order. Ins writes a new
// category with the next free number at once and lets CAT_F fill it in; F10 prints
// the category list.
#include <string>

#include "app/browse.h"
#include "app/category_members.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "format/picture_builder.h"
#include "platform/key_codes.h"
#include "screen/bottom_note.h"
#include "screen/fields.h"
#include "screen/screen_builder.h"

namespace tagset::app {

using screen::colour_of;

namespace {

constexpr uint8_t kRecordLength = 22;  // CAT:CAT_NO and CAT:CATEGORY

struct {
  Browse browse;
  Operand written;  // the image of the blank category this station wrote for an add
} m;

// Adds a category numbered one above the highest, retrying with the next number
// when another station takes that one first, and hands it to the form. Leaving the
// form without saving deletes it again, so no blank category is left behind; but
// only while it is still the blank this station wrote: another station may have
// filled it in meanwhile, or deleted it and put a category of its own in its place.
void add_category(Browse& br) {
  const schema::CategoryFile& c = G.categories;
  const int32_t marked = br.marked_position();
  clear(c.record);
  screen::update_fields(kOmitted, kOmitted);
  put(G.action, kAddAction);
  files::SET(c.file);
  while (again()) {
    clear(c.record, 1);
    files::SET(c.cat_key, c.cat_key);
    files::PREVIOUS(c.file);
    const int32_t number = when(error_code() != kErrNone) ? 1 : get_long(c.cat_no) + 1;
    clear(c.record);
    put(c.cat_no, number);
    files::ADD(c.file);
    if (when(error_code() == kErrNone)) break;
    if (when(error_code() != kErrDuplicateKey)) fatal_error("ERROR IN ADD", error_code());
  }
  let(m.written, c.record);
  const int32_t position = files::POINTER(c.file);
  put(G.action, kAddWrittenAction);
  invoke_procedure(G.proc.CAT_F);
  if (when(get_long(G.action) != kNoAction)) {
    files::HOLD(c.file);
    files::GET(c.file, rt().push_long(position));
    if (when(error_code() == kErrNone && get_text(c.record) == get_text(m.written))) {
      files::DELETE(c.file);
    } else {
      files::RELEASE(c.file);
    }
    // Nothing added: the page and the bar stay where they were.
    br.target = marked;
    br.refresh();
    return;
  }
  br.target = files::POINTER(c.file);
  br.first_page();
}

// Ctrl-Z: a category whose number its delete took from its people gives it back to them.
void give_number_back_too() {
  TakenNumber& taken = last_number_taken();
  if (when(taken.number == 0 || taken.from.empty())) return;
  const std::string words = "CATEGORY " + std::to_string(taken.number) + " PUT BACK";
  const int32_t given = give_number_back(taken);
  const int32_t missed = static_cast<int32_t>(taken.from.size()) - given;
  screen::note_on_bottom_row(words + ", WITH " + std::to_string(given) + (given == 1 ? " PERSON" : " PEOPLE") +
                                 (missed == 0 ? "" : " (" + std::to_string(missed) + " CHANGED MEANWHILE)"),
                             screen::NoteLasts::kUntilKey);
  taken = TakenNumber{};
}

}  // namespace

void declare_CAT_T(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 20);
  br.declare_undo(b, kRecordLength);
  m.written = b.string_var(kRecordLength);
  const Operand pic2 = b.picture(app_numeric_picture(2));
  TableBuilder t(b);
  const Operand row_no = t.short_field();
  const Operand row_name = t.string_field(20);
  br.row_pos = t.long_field();
  br.table = t.end();

  screen::ScreenBuilder s(b);
  s.window(22, 36).colour(0x0E).help("CAT_T");
  const auto box = colour_of(0x60);
  s.text(1, 1, box_line(0xC9, 0xCD, 34, 0xBB), box);
  s.text(2, 1, "\xBA" + repeated(0x0F, 10), box);
  s.text(2, 27, repeated(0x0F, 9) + "\xBA", box);
  s.text(3, 1, box_line(0xCC, 0xCD, 34, 0xB9), box);
  for (int r = 4; r <= 21; ++r) s.text(r, 1, box_line(0xBA, ' ', 34, 0xBA), box);
  s.text(22, 1, box_line(0xC8, 0xCD, 34, 0xBC), box);
  s.text(18, 2, repeated(0xC4, 34), colour_of(0x06));
  s.text(2, 13, "CATEGORY FILE");
  // Typed letters find a category by its name, though the list is in number order.
  s.text(4, 2, "Name Locator: ", colour_of(0x03));
  br.place_locator(s, 4, 16, G.categories.category, G.categories.catname_key);
  s.text(19, 3, "(INS)", colour_of(0x0B));
  s.text(19, 8, " ", colour_of(0x0E));
  s.text(19, 9, "to Add,", colour_of(0x03));
  s.text(19, 16, " ", colour_of(0x0E));
  s.text(19, 17, "(ENTER)", colour_of(0x0B));
  s.text(19, 24, " ", colour_of(0x0E));
  s.text(19, 25, "to modify,", colour_of(0x03));
  s.text(20, 3, "(DEL)", colour_of(0x0B));
  s.text(20, 8, " to delete", colour_of(0x03));
  s.text(20, 19, "(F10) ", colour_of(0x0B));
  s.text(20, 25, "Print File", colour_of(0x03));
  s.text(21, 3, "(CTRL-Z)", colour_of(0x0B));
  s.text(21, 12, "Put Back Deleted", colour_of(0x03));
  s.colour_area(5, 6, 13, 27, 0x0B);
  br.begin_list(s, 13, 5, 6, 27);
  const Operand show_no = s.display(5, 7, pic2);
  const Operand show_name = s.blank(5, 12, 20);
  s.end_repeat();
  br.screen = s.end();

  const schema::CategoryFile& c = G.categories;
  br.file = c.file;
  br.key = c.cat_key;
  br.record = c.record;
  br.form = G.proc.CAT_F;
  br.columns = {{row_no, c.cat_no, show_no}, {row_name, c.category, show_name}};
  br.key_columns = {br.columns[0]};
  br.alerts = {platform::keys::kF10};
  br.on_alert = [](Browse& list, uint16_t) { list.call_for_selected(G.proc.PRNT_CAT); };  // F10 prints the category list
  br.on_add = add_category;
  br.describe = [] {
    return "CATEGORY " + std::to_string(get_long(G.categories.cat_no)) + " " +
           trim_trailing_blanks(get_text(G.categories.category));
  };
  br.deleted_more = [] {
    const size_t n = last_number_taken().from.size();
    return n == 0 ? std::string() : "TAKEN FROM " + std::to_string(n) + (n == 1 ? " PERSON" : " PEOPLE");
  };
  br.on_put_back = give_number_back_too;
}

void CAT_T() { m.browse.run(); }

}  // namespace tagset::app
