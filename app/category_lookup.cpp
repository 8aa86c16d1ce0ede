// TAGSET03.PRO, procedure CAT_LIST: the category lookup list (CAT_LIST), in name order with a locator.
// Enter chooses the highlighted category: the action code becomes kNoAction and the
// CATEGORY record buffer holds it. Opened for a mailing, F2 marks several (category_marks.h).
#include "app/browse.h"
#include "app/category_marks.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "files/statements.h"
#include "platform/key_codes.h"
#include "format/picture_builder.h"
#include "screen/display.h"
#include "screen/screen_builder.h"
#include "screen/statements.h"

namespace tagset::app {

using screen::colour_of;

namespace {

constexpr uint8_t kMark = 0xFB;  // a check mark, in the bar's first cell

struct {
  Browse browse;
  Operand row_pos = kOmitted;
} m;

// F2: the category under the bar marked, or its mark taken away.
void mark(Browse& b, uint16_t) {
  CategoryMarks& marks = category_marks();
  if (!marks.on || !b.get_selected()) {
    tagset::beep();
    return;
  }
  marks.toggle(files::POINTER(G.categories.file), static_cast<int>(get_long(G.categories.cat_no)));
}

// The marks beside the rows that have one, and the key that makes them.
void show_marks(Browse& b) {
  const CategoryMarks& marks = category_marks();
  if (!marks.on) return;
  // The point field stands on the bar's row: the list's first row is above it.
  const int row = screen::field_row(b.point) - static_cast<int>(get_long(b.index)) + 1;
  const int col = screen::field_col(b.point);
  const int32_t rows = table_count(b.table);
  for (int32_t i = 1; i <= rows; ++i) {
    table_get(b.table, i);
    const uint8_t attr = screen::cell_at(row + i - 1, col).attr;
    screen::put_cell(row + i - 1, col, marks.has(static_cast<int32_t>(get_long(m.row_pos))) ? kMark : ' ', attr);
  }
  if (rows > 0) table_get(b.table, get_long(b.index));
  const int top = screen::field_row(b.screen), left = screen::field_col(b.screen);
  screen::write_text(" (F2) Mark several ", top + 20, left + 4, -1, 0x60);
}

}  // namespace

void declare_CAT_LIST(ProcedureBuilder& b) {
  Browse& br = m.browse;
  br.declare_variables(b);
  br.declare_locator(b, 20);
  TableBuilder t(b);
  const Operand row_name = t.string_field(20);
  br.row_pos = t.long_field();
  m.row_pos = br.row_pos;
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
  br.alerts = {platform::keys::kF2};
  br.on_alert = mark;
  br.each_turn = show_marks;
}

void CAT_LIST() { m.browse.run(); }

}  // namespace tagset::app
