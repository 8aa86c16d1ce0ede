// TAGSET04.PRO, procedure ADDR_T: the address list (ADDR_T), people in name order with a name
// locator; ADDR_F adds, changes and deletes them.
#include "app/browse.h"
#include "app/globals.h"
#include "app/phone_picture.h"
#include "app/procedures.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"

namespace tagset::app {

using screen::colour_of;

namespace {

struct {
  Browse browse;
} m;

}  // namespace

void declare_ADDR_T(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 30);
  const Operand phone = b.picture(phone_field_picture());
  TableBuilder t(b);
  const Operand row_name = t.string_field(30);
  const Operand row_phone = t.decimal_field(11, 0);
  br.row_pos = t.long_field();
  br.table = t.end();

  screen::ScreenBuilder s(b);
  s.window(21, 52).colour(0x0E).help("ADDR_T");
  const auto box = colour_of(0x60);
  s.text(1, 1, box_line(0xC9, 0xCD, 50, 0xBB), box);
  s.text(2, 1, "\xBA" + repeated(0x0F, 16), box);
  s.text(2, 37, repeated(0x0F, 15) + "\xBA", box);
  s.text(3, 1, box_line(0xCC, 0xCD, 50, 0xB9), box);
  for (int r : {4, 5}) s.text(r, 1, box_line(0xBA, ' ', 50, 0xBA), box);
  s.text(6, 1, box_line(0xC7, 0xC4, 50, 0xB6), box);
  for (int r = 7; r <= 20; ++r) s.text(r, 1, box_line(0xBA, ' ', 50, 0xBA), box);
  s.text(21, 1, box_line(0xC8, 0xCD, 50, 0xBC), box);
  s.text(19, 2, repeated(0xC4, 50), colour_of(0x06));
  s.text(2, 19, "ADDRESS LIST FILE");
  s.text(5, 5, "Name Locator: ", colour_of(0x03));
  br.place_locator(s, 5, 19, G.names.name);
  s.text(20, 3, "(INS)", colour_of(0x0B));
  s.text(20, 9, "to Add,", colour_of(0x03));
  s.text(20, 17, "(ENTER)", colour_of(0x0B));
  s.text(20, 25, "to Modify,", colour_of(0x03));
  s.text(20, 36, "(DEL)", colour_of(0x0B));
  s.text(20, 42, "to delete", colour_of(0x03));
  s.colour_area(7, 4, 12, 46, 0x0B);
  br.begin_list(s, 11, 8, 4, 45);
  const Operand show_name = s.blank(8, 4, 30);
  const Operand show_phone = s.display(8, 35, phone);  // its bracket at column 36
  s.end_repeat();
  br.screen = s.end();

  const schema::NamesFile& n = G.names;
  br.file = n.file;
  br.key = n.name_key;
  br.record = n.record;
  br.form = G.proc.ADDR_F;
  br.columns = {{row_name, n.name, show_name}, {row_phone, n.phone, show_phone}};
  br.key_columns = {br.columns[0]};
}

void ADDR_T() { m.browse.run(); }

}  // namespace tagset::app
