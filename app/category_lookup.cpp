// TAGSET03.PRO, procedure CAT_LIST: the category lookup list (CAT_LIST), in name order with a locator.
// Enter chooses the highlighted category: the action code becomes kNoAction and the
// CATEGORY record buffer holds it.
#include "app/browse.h"
#include "app/globals.h"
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

void declare_CAT_LIST(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 20);
  TableBuilder t(b);
  const Operand row_name = t.string_field(20);
  br.row_pos = t.long_field();
  br.table = t.end();

  screen::ScreenBuilder s(b);
  s.window(21, 28).colour(0x0E).help("CAT_LIST");
  const auto box = colour_of(0x60);
  s.text(1, 1, box_line(0xC9, 0xCD, 26, 0xBB), box);
  for (int r = 2; r <= 20; ++r) s.text(r, 1, box_line(0xBA, ' ', 26, 0xBA), box);
  s.text(21, 1, box_line(0xC8, 0xCD, 26, 0xBC), box);
  s.text(5, 2, repeated(0xC4, 26), colour_of(0x06));
  s.text(18, 2, repeated(0xC4, 26), colour_of(0x06));
  s.text(2, 9, "CATEGORY LIST");
  s.text(3, 7, "Category Locator", colour_of(0x03));
  s.text(4, 3, "  ", colour_of(0x03));
  br.place_locator(s, 4, 5, G.categories.category);
  s.colour_area(5, 3, 13, 25, 0x0B);
  s.text(19, 3, "(", colour_of(0x0B));
  s.text(19, 4, "\x18\x19", colour_of(0x0B));
  s.text(19, 6, ")", colour_of(0x0B));
  s.text(19, 7, " ", colour_of(0x0E));
  s.text(19, 8, "to choose from list", colour_of(0x03));
  s.text(20, 10, "then ", colour_of(0x03));
  s.text(20, 15, "(ENTER)", colour_of(0x0B));
  br.begin_list(s, 12, 6, 4, 22);
  const Operand show_name = s.blank(6, 5, 20);
  s.end_repeat();
  br.screen = s.end();

  const schema::CategoryFile& c = G.categories;
  br.file = c.file;
  br.key = c.catname_key;
  br.record = c.record;
  br.columns = {{row_name, c.category, show_name}};
  br.key_columns = br.columns;
}

void CAT_LIST() { m.browse.run(); }

}  // namespace tagset::app
