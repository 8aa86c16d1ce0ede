#include "app/find_window.h"

#include <string>

#include "app/browse.h"
#include "app/entry_form.h"
#include "app/globals.h"
#include "app/print_keys.h"
#include "app/window_loop.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "format/picture_builder.h"
#include "schema/find_text.h"
#include "schema/people_on_file.h"
#include "screen/bottom_note.h"
#include "screen/fields.h"
#include "screen/screen_builder.h"
#include "screen/screens.h"
#include "screen/keys.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

constexpr int kTextWidth = 30;
// A search that reads more records than this says so while it goes on.
constexpr int kQuietReads = 2000;

// The window over the list's bottom lines: the text; Enter (or the find key again)
// to search, Esc to go back to the list. True when a search is asked for.
bool ask_for_text(const FindWindow& w) {
  screen::open_screen(w.screen);
  screen::set_cursor(kOmitted, kOmitted);
  go_to_field(w.text_field);
  screen::display_fields(kOmitted, kOmitted);
  bool search = false;
  const auto go = [&search] {
    search = true;
    return Next::kLeave;
  };
  run_window({.fields = {{w.text_field, go}, {w.done, finish_window}},
              .alerts = {keys::kF2},
              .on_alert = [&go](uint16_t) {
                screen::update_fields(kOmitted, kOmitted);
                return go();
              }});
  screen::close_screen();
  return search;
}

bool has_text(std::string_view text) {
  std::vector<std::string> storage;
  const schema::PersonText p = schema::person_in_buffer(G.names, storage);
  return schema::person_has_text(p, static_cast<int64_t>(get_real(G.names.phone)), text);
}

enum class Found { kNone, kAfter, kFromTheTop, kStopped };

// Reads in name order from `from` (with `from_itself`) or the record after it to the
// end, then from the first round to `from`, for the first that has `text`; its
// position in *at.
Found search(int32_t from, bool from_itself, std::string_view text, int32_t* at) {
  const schema::NamesFile& n = G.names;
  bool started = false;
  if (when(from != 0)) {
    files::GET(n.file, rt().push_long(from));
    if (when(error_code() == kErrNone)) {
      if (when(from_itself && has_text(text))) {
        *at = from;
        return Found::kAfter;
      }
      files::SET(n.name_key, n.name_key, rt().push_long(from));
      files::NEXT(n.file);  // the marked one itself
      started = true;
    }
  }
  if (when(!started)) files::SET(n.name_key);
  int reads = 0;
  bool told = false;
  Found result = Found::kNone;
  for (bool round = false; result == Found::kNone;) {
    if (when(files::IS_EOF(n.file))) {
      if (when(round || !started)) break;
      round = true;
      files::SET(n.name_key);
      continue;
    }
    files::NEXT(n.file);
    if (when(error_code() != kErrNone)) break;
    const int32_t here = files::POINTER(n.file);
    if (when(round && here == from)) break;
    if (when(has_text(text))) {
      *at = here;
      result = round ? Found::kFromTheTop : Found::kAfter;
    }
    if (when(++reads % 256 == 0)) {
      if (when(!told && reads >= kQuietReads && rt().ui.wait_window)) {
        rt().ui.wait_window("SEARCHING FOR \"" + std::string(text) + "\"\nCTRL-ESC STOPS");
        told = true;
      }
      if (stop_requested()) result = Found::kStopped;
    }
  }
  if (told) rt().ui.wait_window("");
  return result;
}

}  // namespace

FindWindow declare_find_window(ProcedureBuilder& b) {
  FindWindow w;
  w.text = b.string_var(kTextWidth);
  const Operand picture = b.picture(string_picture(kTextWidth));
  screen::ScreenBuilder s(b);
  s.window(4, 46).at(20, 18).colour(0x0E).help("FIND");
  form_box(s, 4, 46, 0, false);
  s.text(1, 20, " FIND ", screen::colour_of(0x6F));
  s.text(2, 4, "Find:", screen::colour_of(0x02));
  s.text(3, 4, "(ENTER)", screen::colour_of(0x0B));
  s.text(3, 12, "to Find the Next Match,", screen::colour_of(0x03));
  s.text(3, 36, "(ESC)", screen::colour_of(0x0B));
  s.text(3, 42, "Back", screen::colour_of(0x03));
  s.placeholder();
  w.text_field = s.entry(2, 10, w.text, picture, form_field(screen::kOptLeftJustify));
  w.done = s.placeholder();
  w.screen = s.end();
  return w;
}

namespace {

// One search from the marked person, the bar then on the match; a new text looks at
// the marked person first, the text of the match the bar is on goes on after it.
void search_once(FindWindow& w, Browse& list) {
  const std::string text = trim_blanks(get_text(w.text));
  if (when(text.empty())) return;
  const int32_t marked = list.marked_position();
  const bool again = w.found_at != 0 && marked == w.found_at && text == w.found_text;
  int32_t at = 0;
  const Found f = search(marked, !again, text, &at);
  const std::string quoted = "\"" + text + "\"";
  if (when(f == Found::kStopped)) {
    screen::note_on_bottom_row("FIND " + quoted + " STOPPED", screen::NoteLasts::kUntilKey);
    return;
  }
  if (when(f == Found::kNone)) {
    bool marked_has_it = false;
    if (when(marked != 0)) {
      files::GET(G.names.file, rt().push_long(marked));
      marked_has_it = error_code() == kErrNone && has_text(text);
    }
    screen::note_on_bottom_row(quoted + (marked_has_it ? ": NO OTHER MATCH" : " NOT FOUND"),
                               screen::NoteLasts::kUntilKey);
    return;
  }
  if (when(!list.show_record(at))) return;
  w.found_at = at;
  w.found_text = text;
  screen::note_on_bottom_row(
      quoted + (f == Found::kFromTheTop ? " FOUND FROM THE TOP" : " FOUND") + " - (ENTER) OR (F2) THE NEXT",
      screen::NoteLasts::kUntilKey);
}

}  // namespace

void find_in_list(FindWindow& w, Browse& list) {
  // Each search is drawn on the list with the window closed; the window then comes
  // back over the list with the bar drawn on the match.
  while (ask_for_text(w)) {
    list.hide_bar();
    search_once(w, list);
    list.show_bar();
  }
  list.hide_bar();
}

}  // namespace tagset::app
