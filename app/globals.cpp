#include "app/globals.h"

#include "core/area_builder.h"
#include "schema/app_files.h"

namespace tagset::app {

Globals G;

void declare_globals(AreaBuilder& g) {
  G.names = schema::declare_names_file(g);
  G.returns = schema::declare_returns_file(g);
  G.categories = schema::declare_category_file(g);
  G.action = g.short_var();
  G.message = g.string_var(35);
  G.page = g.short_var();
  G.line = g.short_var();
  G.selection = g.begin_group();
  G.category = g.short_var();
  G.label_count = g.short_var();
  for (Operand& line : G.one_time) line = g.string_var(30);
  g.end_group(G.selection);
  G.start_label = g.short_var();
}

}  // namespace tagset::app
