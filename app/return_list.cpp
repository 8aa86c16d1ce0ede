// TAGSET09.PRO, procedure RET_T: the return-address list (RET_T), in name order with a name
// locator; RET_F edits the addresses and F10 prints labels of the highlighted one. Each
// row shows the first address line beside the name, so that two addresses of one name
// can be told apart.
#include "app/browse.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "core/runtime.h"
#include "format/blanks.h"
#include "platform/key_codes.h"
#include "screen/screen_builder.h"

namespace tagset::app {

using screen::colour_of;

namespace {

struct {
  Browse browse;
} m;

}  // namespace

void declare_RET_T(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 30);
  br.declare_undo(b, 120);
  TableBuilder t(b);
  const Operand row_name = t.string_field(30);
  const Operand row_address = t.string_field(30);
  br.row_pos = t.long_field();
  br.table = t.end();

  screen::ScreenBuilder s(b);
  s.window(23, 62).colour(0x0E).help("RET_T");
  const auto box = colour_of(0x60);
  s.text(1, 1, box_line(0xC9, 0xCD, 60, 0xBB), box);
  s.text(2, 1, "\xBA" + repeated(0x0F, 20), box);
  s.text(2, 43, repeated(0x0F, 19) + "\xBA", box);
  s.text(3, 1, box_line(0xC7, 0xC4, 60, 0xB6), box);
  s.text(4, 1, box_line(0xBA, ' ', 60, 0xBA), box);
  s.text(5, 1, box_line(0xCC, 0xCD, 60, 0xB9), box);
  for (int r = 6; r <= 22; ++r) s.text(r, 1, box_line(0xBA, ' ', 60, 0xBA), box);
  s.text(23, 1, box_line(0xC8, 0xCD, 60, 0xBC), box);
  s.text(19, 2, repeated(0xC4, 60), colour_of(0x06));
  s.text(2, 23, "RETURN ADDRESS FILE");
  s.text(4, 8, "Name Locator:", colour_of(0x03));
  br.place_locator(s, 4, 22, G.returns.name);
  s.text(20, 8, "(INS)", colour_of(0x0B));
  s.text(20, 13, " to Add, ", colour_of(0x03));
  s.text(20, 22, "(ENTER)", colour_of(0x0B));
  s.text(20, 29, " to Modify, ", colour_of(0x03));
  s.text(20, 41, "(DEL)", colour_of(0x0B));
  s.text(20, 46, " to Delete", colour_of(0x03));
  s.text(21, 3, "(", colour_of(0x0B));
  s.text(21, 4, "\x18\x19", colour_of(0x0B));
  s.text(21, 6, ") ", colour_of(0x0B));
  s.text(21, 8, "To Select Record, Then", colour_of(0x03));
  s.text(21, 30, "  (F-10) ", colour_of(0x0B));
  s.text(21, 39, "to Print Return Labels", colour_of(0x03));
  s.text(22, 8, "(CTRL-Z)", colour_of(0x0B));
  s.text(22, 17, "to Put Back the Last One Deleted", colour_of(0x03));
  s.colour_area(6, 3, 13, 58, 0x0B);
  br.begin_list(s, 13, 6, 3, 58);
  const Operand show_name = s.blank(6, 4, 30);
  const Operand show_address = s.blank(6, 35, 25);  // the line's first 25 characters
  s.end_repeat();
  br.screen = s.end();

  const schema::ReturnsFile& r = G.returns;
  br.file = r.file;
  br.key = r.name_key;
  br.record = r.record;
  br.form = G.proc.RET_F;
  br.columns = {{row_name, r.name, show_name}, {row_address, r.address, show_address}};
  br.key_columns = {br.columns[0]};
  br.alerts = {platform::keys::kF10};
  br.on_alert = [](Browse& list, uint16_t) { list.call_for_selected(G.proc.SEL_NO); };  // F10: labels of the highlighted one
  br.describe = [] { return trim_trailing_blanks(get_text(G.returns.name)); };
}

void RET_T() { m.browse.run(); }

}  // namespace tagset::app
