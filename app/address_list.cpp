// TAGSET04.PRO, procedure ADDR_T: the address list (ADDR_T), people in name order with a name
// locator; ADDR_F adds, changes and deletes them. F2 finds a text in any field, F3 goes
// to the next person who is (or may be) the marked one, F4 shows the city and ZIP in
// place of the phone, Ctrl-Z puts back the last person deleted.
#include <string>

#include "app/browse.h"
#include "app/find_window.h"
#include "app/globals.h"
#include "app/next_duplicate.h"
#include "app/phone_picture.h"
#include "app/procedures.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "core/runtime.h"
#include "format/blanks.h"
#include "format/capitals.h"
#include "format/picture_builder.h"
#include "schema/label_lines.h"
#include "screen/keys.h"
#include "screen/screen_builder.h"

namespace tagset::app {

using screen::colour_of;

namespace {

constexpr int kPlaceWidth = 28;  // the second column with the city, state and ZIP

struct {
  Browse browse;
  FindWindow find;
  Operand row_phone, row_city, row_state, row_zip;
  Operand show_phone, show_place;
  bool show_city = false;  // the second column: the city and ZIP instead of the phone
} m;

// The second column of a row: the phone, or the city, state and ZIP; the one shown
// is drawn last, over the other.
void show_second_column() {
  if (m.show_city) {
    let(m.show_phone, m.row_phone);
    put(m.show_place, schema::city_line(get_text(m.row_city), get_text(m.row_state), get_text(m.row_zip),
                                        kPlaceWidth));
  } else {
    put(m.show_place, "");
    let(m.show_phone, m.row_phone);
  }
}

void list_key(Browse& list, uint16_t key) {
  if (key == keys::kF2) {
    find_in_list(m.find, list);
  } else if (key == keys::kF3) {
    next_duplicate(list);
  } else if (key == keys::kF4) {
    m.show_city = !m.show_city;
    list.redraw_rows();
  }
}

}  // namespace

void declare_ADDR_T(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 30);
  br.declare_undo(b, 138);
  const Operand phone = b.picture(phone_field_picture());
  TableBuilder t(b);
  const Operand row_name = t.string_field(30);
  m.row_phone = t.decimal_field(11, 0);
  m.row_city = t.string_field(18);
  m.row_state = t.string_field(2);
  m.row_zip = t.string_field(10);
  br.row_pos = t.long_field();
  br.table = t.end();
  m.find = declare_find_window(b);

  screen::ScreenBuilder s(b);
  s.window(22, 66).colour(0x0E).help("ADDR_T");
  const auto box = colour_of(0x60);
  s.text(1, 1, box_line(0xC9, 0xCD, 64, 0xBB), box);
  s.text(2, 1, "\xBA" + repeated(0x0F, 23), box);
  s.text(2, 44, repeated(0x0F, 22) + "\xBA", box);
  s.text(3, 1, box_line(0xCC, 0xCD, 64, 0xB9), box);
  for (int r : {4, 5}) s.text(r, 1, box_line(0xBA, ' ', 64, 0xBA), box);
  s.text(6, 1, box_line(0xC7, 0xC4, 64, 0xB6), box);
  for (int r = 7; r <= 21; ++r) s.text(r, 1, box_line(0xBA, ' ', 64, 0xBA), box);
  s.text(22, 1, box_line(0xC8, 0xCD, 64, 0xBC), box);
  s.text(19, 2, repeated(0xC4, 64), colour_of(0x06));
  s.text(2, 26, "ADDRESS LIST FILE");
  s.text(5, 5, "Name Locator: ", colour_of(0x03));
  br.place_locator(s, 5, 19, G.names.name);
  s.text(20, 3, "(INS)", colour_of(0x0B));
  s.text(20, 9, "to Add,", colour_of(0x03));
  s.text(20, 17, "(ENTER)", colour_of(0x0B));
  s.text(20, 25, "to Modify,", colour_of(0x03));
  s.text(20, 36, "(DEL)", colour_of(0x0B));
  s.text(20, 42, "to delete", colour_of(0x03));
  s.text(21, 3, "(F2)", colour_of(0x0B));
  s.text(21, 8, "Find", colour_of(0x03));
  s.text(21, 14, "(F3)", colour_of(0x0B));
  s.text(21, 19, "Duplicate", colour_of(0x03));
  s.text(21, 30, "(F4)", colour_of(0x0B));
  s.text(21, 35, "City/Phone", colour_of(0x03));
  s.text(21, 47, "(CTRL-Z)", colour_of(0x0B));
  s.text(21, 56, "Undelete", colour_of(0x03));
  s.colour_area(7, 4, 12, 60, 0x0B);
  br.begin_list(s, 11, 8, 4, 59);
  const Operand show_name = s.blank(8, 4, 30);
  m.show_phone = s.display(8, 35, phone);  // its bracket at column 36
  m.show_place = s.blank(8, 35, kPlaceWidth);
  s.end_repeat();
  br.screen = s.end();

  const schema::NamesFile& n = G.names;
  br.file = n.file;
  br.key = n.name_key;
  br.record = n.record;
  br.form = G.proc.ADDR_F;
  br.columns = {{row_name, n.name, show_name},
                {m.row_phone, n.phone},
                {m.row_city, n.city},
                {m.row_state, n.state},
                {m.row_zip, n.zip}};
  br.key_columns = {br.columns[0]};
  br.on_show_row = show_second_column;
  br.alerts = {keys::kF2, keys::kF3, keys::kF4};
  br.on_alert = list_key;
  br.describe = [] { return capitals(trim_trailing_blanks(get_text(G.names.name))); };
}

void ADDR_T() {
  m.find.found_at = 0;
  m.browse.run();
}

}  // namespace tagset::app
