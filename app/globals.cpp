#include "app/globals.h"

#include "core/builder.h"
#include "files/app_files.h"

namespace tagset::app {

Globals G;

void declare_globals(AreaBuilder& g) {
  const files::NamesFile n = files::declare_names_file(g);
  G.nam = NamesFile{n.file, n.record, n.name, n.address, n.address1, n.city, n.state, n.zip, n.phone,
                    {n.cat[0], n.cat[1], n.cat[2], n.cat[3], n.cat[4], n.cat[5]}, n.name_key};
  const files::RetAddrFile r = files::declare_ret_addr_file(g);
  G.ret = ReturnsFile{r.file, r.record, r.name, r.address, r.address1, r.city, r.state, r.zip, r.name_key};
  const files::CategoryFile c = files::declare_category_file(g);
  G.cat = CategoryFile{c.file, c.record, c.cat_no, c.category, c.cat_key, c.catname_key};
  G.action = g.short_var();
  G.message = g.string_var(35);
  G.page = g.short_var();
  G.line = g.short_var();
  G.selection = g.begin_group();
  G.category = g.short_var();
  G.label_count = g.short_var();
  for (Operand& line : G.one_time) line = g.string_var(30);
  g.end_group(G.selection);
}

}  // namespace tagset::app
