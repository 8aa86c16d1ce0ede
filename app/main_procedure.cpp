// TAGSET.PRO, procedures TAGSET, G_OPENFILES: the main procedure and the opening of the data files.
#include <unistd.h>

#include <string>

#include "app/globals.h"
#include "app/procedures.h"
#include "core/break_poll.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "schema/share_or_repair.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

// The main procedure's constants.
struct {
  Operand white, black, help_file, stale_seconds;
} m;

// G_OPENFILES' constants.
struct {
  Operand white, black, row25, col1, one, width80;
  Operand names[3];  // "NAMES", "RET_ADDR", "CATEGORY"
} o;

// Shows `text` centred in the 80 columns of row 25, at once: the user sees which
// file is being opened or rebuilt while that goes on.
void show_bottom_line(const std::string& text) {
  screen::show_value(o.row25, o.col1, rt().push_string(centre(text, 80)), kOmitted);
  screen::flush_display();
}

// A file that cannot be shared stops the program: the Program Stop screen shows the
// file and the reason for as long as the user asks to go on. With the stop screen
// suppressed (switch C) the stop statement returns at once, so the message goes to
// standard error and the program ends instead of asking again for ever; the terminal
// is given back first, so that the message stays on it.
[[noreturn]] void stop_on(const std::string& name) {
  const std::string message = name + ": " + error_text();
  while (again()) {
    if (rt().settings.stop_screen_suppressed) {
      if (platform::Terminal* t = rt().platform().terminal) t->restore();
      const std::string line = "'" + message + "'\n";
      [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, line.data(), line.size());
      end_program(kExitFailure);
    }
    stop_statement(rt().push_string(message));
  }
  end_program(kExitFailure);  // not reached: again() never says stop
}

}  // namespace

void declare_TAGSET(ProcedureBuilder& b) {
  m.white = b.short_const(7);
  m.black = b.short_const(0);
  m.help_file = b.string_const("TAGHELP.HLP");
  m.stale_seconds = b.short_const(60);
}

void TAGSET() {
  screen::set_colour(m.white, m.black, kOmitted);
  screen::blank_area(kOmitted, kOmitted, kOmitted, kOmitted);
  screen::help(m.help_file, kOmitted);
  files::STALE_TIMEOUT(m.stale_seconds);
  invoke_procedure(G.proc.G_OPENFILES);
  screen::set_colour(kOmitted, kOmitted, kOmitted);
  invoke_procedure(G.proc.BEG_SCN);
  return_from();
}

void declare_G_OPENFILES(ProcedureBuilder& b) {
  o.white = b.short_const(7);
  o.black = b.short_const(0);
  o.row25 = b.short_const(25);
  o.col1 = b.short_const(1);
  o.one = b.short_const(1);
  o.width80 = b.short_const(80);
  o.names[0] = b.string_const("NAMES");
  o.names[1] = b.string_const("RET_ADDR");
  o.names[2] = b.string_const("CATEGORY");
}

void G_OPENFILES() {
  const Operand file[3] = {G.names.file, G.returns.file, G.categories.file};
  // What the runtime does to a file while it is opened (finishing a change that a
  // crash cut short, rebuilding a torn key) shows on the bottom line in reverse, as
  // the rebuild does.
  rt().ui.file_notice = [](std::string_view text) {
    screen::set_colour(o.black, o.white, kOmitted);
    show_bottom_line(std::string(text));
    screen::set_colour(o.white, o.black, kOmitted);
  };
  for (int i = 0; i < 3; ++i) {
    const std::string name = get_text(o.names[i]);
    show_bottom_line("SHARING FILE: " + name);
    schema::RebuildNotice rebuilding;
    rebuilding.before = [&] {
      screen::set_colour(o.black, o.white, kOmitted);
      show_bottom_line("REBUILDING KEY FILES FOR " + name);
    };
    rebuilding.after = [] {
      screen::set_colour(o.white, o.black, kOmitted);
      screen::blank_area(o.row25, o.col1, o.one, o.width80);
    };
    if (when(schema::share_or_repair(file[i], rebuilding) == schema::Opened::kRefused)) stop_on(name);
  }
  rt().ui.file_notice = nullptr;
  screen::blank_area(kOmitted, kOmitted, kOmitted, kOmitted);
  return_from();
}

}  // namespace tagset::app
