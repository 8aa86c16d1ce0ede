// TAGSET08.PRO, procedure RET_F: the return-address entry form.
#include "app/entry_form.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/value.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"

namespace tagset::app {

namespace {

struct {
  FormState state;
  Operand screen, message_line;
  FormFields fields;
  Operand second_address_field;
} m;

}  // namespace

void declare_RET_F(ProcedureBuilder& b) {
  using namespace screen;
  m.state = declare_form_state(b, 120);
  const Operand p30 = b.picture(string_picture(30));
  const Operand p18 = b.picture(string_picture(18));
  const Operand p2 = b.picture(string_picture(2));
  const Operand p10 = b.picture(string_picture(10));
  const Operand empty = b.string_const("");
  ScreenBuilder s(b);
  s.window(13, 66).colour(0x0E).help("RET_F");
  form_box(s, 13, 66, 4, false);
  s.text(2, 25, "RETURN ADDRESS FORM");
  m.message_line = s.blank(3, 17, 35, colour_of(0x0F));
  const struct {
    int row;
    const char* prompt;
  } prompts[] = {{6, "Name"}, {7, "Address"}, {8, "Address"}, {9, "City"}, {10, "State"}, {11, "Zipcode"}};
  for (const auto& p : prompts) {
    s.text(p.row, 5, p.prompt, colour_of(0x02));
    s.text(p.row, 13, ":", colour_of(0x02));
  }
  const uint16_t opts = kOptOverwrite | kOptLeftJustify;
  FormFields& f = m.fields;
  f.first = s.placeholder();
  // The name is required: a return address without one could never be listed again.
  f.first_entry = s.entry(6, 15, G.returns.name, p30, form_field(opts | kOptRequired));
  s.entry(7, 15, G.returns.address, p30, form_field(opts));
  m.second_address_field = s.entry(8, 15, G.returns.address1, p30, form_field(opts));
  s.entry(9, 15, G.returns.city, p18, form_field(opts));
  s.entry(10, 15, G.returns.state, p2, form_field(opts | kOptUpper));
  s.entry(11, 15, G.returns.zip, p10, form_field(opts));
  f.save = s.placeholder();
  f.confirm = s.pause(11, 25, empty, FieldOpts{.back = f.first});
  m.screen = s.end();
}

void RET_F() {
  run_entry_form(
      {.screen = m.screen,
       .file = G.returns.file,
       .record = G.returns.record,
       .message_line = m.message_line,
       .fields = m.fields,
       .state = m.state,
       .checks = {{m.second_address_field, [](Operand) { move_address_up(G.returns.address, G.returns.address1); }}}});
}

}  // namespace tagset::app
