// PRN_SET.PRO, procedure PRN_SETUP: PRINTER SETUP, where the user chooses where labels and lists
// print and on what: the destination (a PDF file, a printer queue of the system, a file or
// device for the raw stream, a command) and its format, the label stock from the list of the
// template database, the offset and the label font. The choice is saved for this user
// (print/printer_settings.h) and takes effect at once; a variable of the environment that is
// set still wins, and the screen says so.
#include "app/printer_setup.h"

#include <array>
#include <string>

#include "app/globals.h"
#include "app/procedures.h"
#include "app/setup_lists.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "format/picture_builder.h"
#include "platform/cp437.h"
#include "print/length.h"
#include "print/printer_settings.h"
#include "screen/bottom_note.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_builder.h"
#include "screen/screen_state.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

constexpr uint8_t kColour = 0x1E, kFieldColour = 0x1F, kSelected = 0x70, kNote = 0x1B;
constexpr int kLabelCol = 4, kFieldCol = 19, kWhereWidth = 56;
constexpr int kKindRow = 4, kWhereRow = 5, kFormatRow = 6, kStockRow = 7, kOffsetRow = 8, kFontRow = 9;
constexpr int kNotesRow = 22;

using print::Destination;

struct Kind {
  Destination destination;
  const char* name;   // on the screen
  const char* where;  // the label of the field that says where
};
constexpr std::array<Kind, 4> kKinds{{{Destination::kPdfFile, "PDF file", "PDF file"},
                                       {Destination::kQueue, "Printer queue", "Queue"},
                                       {Destination::kRawFile, "File or device", "File/device"},
                                       {Destination::kCommand, "Command", "Command"}}};

SettingsApplier& applier() {
  static SettingsApplier apply;
  return apply;
}

struct {
  Operand screen;
  Operand kind_text, where, format_text, stock_text, offset, font;  // the fields' variables
  Operand first, kind, where_field, queue_field, format, stock, offset_field, font_field, save;
  print::PrinterSettings edit;  // what the screen holds, saved when it is left through its end
  StockList stocks;
  QueueList queues;
  Operand focus = kOmitted;  // the field the next turn is on, for the list area
  bool stock_moved = false;  // a key has moved the stock list's bar since the visit began
  std::string message;
  int top = 1, left = 1;
} m;

void enter_stock();

size_t kind_index() {
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].destination == m.edit.destination) return i;
  return 0;
}

std::string& where_of(print::PrinterSettings& s) {
  switch (s.destination) {
    case Destination::kPdfFile: return s.pdf_file;
    case Destination::kQueue: return s.queue;
    case Destination::kRawFile: return s.raw_file;
    case Destination::kCommand: return s.command;
  }
  return s.raw_file;
}

bool has_format() { return m.edit.destination == Destination::kQueue || m.edit.destination == Destination::kCommand; }
bool& format_pdf() { return m.edit.destination == Destination::kQueue ? m.edit.queue_pdf : m.edit.command_pdf; }

void write(int row, int col, const std::string& text, uint8_t attr = kColour, int width = -1) {
  std::string t = text;
  if (width >= 0) t.resize(static_cast<size_t>(width), ' ');
  screen::write_text(t, m.top + row - 1, m.left + col - 1, -1, attr);
}

// The fields' variables and labels from m.edit.
void show_fields() {
  const Kind& k = kKinds[kind_index()];
  put(m.kind_text, std::string("< ") + k.name + " >");
  const bool default_queue = m.edit.destination == Destination::kQueue && m.edit.queue.empty();
  put(m.where, default_queue ? "(the system's default queue)" : where_of(m.edit));
  put(m.format_text, has_format() ? (format_pdf() ? "< PDF >" : "< raw >")
                     : m.edit.destination == Destination::kPdfFile ? "PDF" : "raw");
  put(m.stock_text, m.edit.stock.empty() ? print::kContinuousStockName : m.edit.stock);
  put(m.offset, m.edit.offset);
  put(m.font, m.edit.font);
  write(kWhereRow, kLabelCol, std::string(k.where) + ":", kColour, 14);
  screen::display_fields(kOmitted, kOmitted);
  // Pause fields show only while they are on; their values are written here.
  write(kKindRow, kFieldCol, get_text(m.kind_text), kFieldColour, 20);
  write(kFormatRow, kFieldCol, get_text(m.format_text), kFieldColour, 8);
  write(kStockRow, kFieldCol, get_text(m.stock_text), kFieldColour, 30);
}

// What the environment sets, and the message of the last turn.
void show_notes() {
  std::vector<std::string> notes;
  const print::PrintEnvironment env = print::PrintEnvironment::current();
  auto note = [&](const char* variable, const std::optional<std::string>& value, const char* what) {
    if (value) notes.push_back(std::string(variable) + "=\"" + *value + "\" is set: it wins over the " + what + " chosen here");
  };
  note("TRLPRN", env.trlprn, "destination");
  note("TRLFORMAT", env.trlformat, "format");
  note("TRLSTOCK", env.trlstock, "stock");
  note("TRLOFFSET", env.trloffset, "offset");
  note("TRLFONT", env.trlfont, "font");
  if (!m.message.empty()) notes.insert(notes.begin(), m.message);
  for (int i = 0; i < 2; ++i) {
    std::string line = static_cast<size_t>(i) < notes.size() ? notes[static_cast<size_t>(i)] : "";
    if (i == 1 && notes.size() > 2) line += " (and " + std::to_string(notes.size() - 2) + " more)";
    write(kNotesRow + i, 3, line, i == 0 && !m.message.empty() ? 0x1F : kNote, 76);
  }
}

void show_help_lines(const std::vector<std::string>& lines) {
  for (int r = 0; r < 10; ++r)
    write(11 + r, 3, static_cast<size_t>(r) < lines.size() ? lines[static_cast<size_t>(r)] : "", kColour, 76);
}

const ListArea& list_area() {
  static ListArea a;
  a.row = m.top + 10;
  a.col = m.left + 2;
  a.colour = kColour;
  a.bar = kSelected;
  return a;
}

// The list area for the field the turn is on.
void show_context() {
  if (m.focus == m.stock) {
    m.stocks.draw(list_area());
    write(10, 3, " " + std::to_string(m.stocks.shown()) + " stocks  (type to find one, \x18\x19 PgUp PgDn to choose) ",
          kColour);
  } else if (m.focus == m.queue_field) {
    m.queues.draw(list_area());
  } else if (m.focus == m.kind) {
    show_help_lines({"Where the labels and lists go:",
                     "  PDF file        each job a PDF file laid out on the label stock",
                     "  Printer queue   a printer of the system: PDF jobs, or the raw stream",
                     "  File or device  the raw stream as the reports make it (/dev/usb/lp0)",
                     "  Command         each job to a command's input (lp -d labels -o raw)", "",
                     "(SPACE) or the arrow keys change it, (ENTER) goes on."});
  } else if (m.focus == m.where_field) {
    const char* blank = m.edit.destination == Destination::kPdfFile ? "PRINTER.PDF in ~/.local/share/tagset"
                        : m.edit.destination == Destination::kRawFile ? "PRINTER.OUT in ~/.local/share/tagset"
                                                                      : "";
    show_help_lines({m.edit.destination == Destination::kCommand ? "The command, run by /bin/sh for each job."
                                                                 : "The path of the file, or of the device.",
                     *blank ? std::string("Left blank: ") + blank : ""});
  } else if (m.focus == m.format) {
    show_help_lines({"PDF: laid out here on the label stock; the system prints it on any printer.",
                     "raw: the bytes as the reports make them, for a printer that takes them as",
                     "     they are (continuous labels on a dot-matrix or label printer).", "",
                     "(SPACE) changes it, (ENTER) goes on."});
  } else if (m.focus == m.offset_field) {
    show_help_lines({"Moves everything on the page right and down, to make up for a printer's",
                     "feed: two lengths with units mm, in or pt, as \"1.5mm -0.5mm\". Blank: none."});
  } else if (m.focus == m.font_field) {
    show_help_lines({"The font of the labels' text by its family name (\"DejaVu Sans\"), or \"mono\"",
                     "for the monospaced font of the lists. Blank: the default.", "",
                     "(ENTER) here saves the settings; (CTRL-ENTER) saves from any field."});
  } else {
    show_help_lines({});
  }
  show_notes();
}

// The next turn is on `field`. While Ctrl-Enter completes the window the fields after
// it run on without keys (choosing a field would end that).
void go(Operand field) {
  m.focus = field;
  const screen::ScreenContext* s = screen::current_screen();
  const bool completing = s != nullptr && s->complete_remaining;
  go_to_field(field);
  if (completing) screen::select_field(kOmitted);
}

// Esc, or Up (an alert key here, so that the lists can take it), goes back a field.
bool back() { return screen::last_key() == keys::kEsc || screen::last_key() == keys::kUp; }

Next on_kind() {
  const uint16_t k = screen::last_key();
  if (k == keys::kEsc) return Next::kLeave;
  if (k == keys::kUp) {
    go(m.kind);
  } else if (k == ' ' || k == keys::kRight || k == keys::kLeft) {
    const size_t n = kKinds.size(), i = kind_index();
    m.edit.destination = kKinds[k == keys::kLeft ? (i + n - 1) % n : (i + 1) % n].destination;
    show_fields();
    go(m.kind);
  } else if (confirms(k)) {
    if (m.edit.destination == Destination::kQueue) {
      m.queues.load();
      m.queues.start(m.edit.queue);
      go(m.queue_field);
    } else {
      go(m.where_field);
    }
  } else {
    tagset::beep();
    go(m.kind);
  }
  return Next::kStay;
}

void after_where() {
  if (has_format())
    go(m.format);
  else
    enter_stock();
}

Next on_where() {
  where_of(m.edit) = clip(get_text(m.where));
  if (back()) go(m.kind);
  else after_where();
  return Next::kStay;
}

Next on_queue() {
  const uint16_t k = screen::last_key();
  if (k == keys::kEsc) {
    go(m.kind);
  } else if (confirms(k)) {
    m.edit.queue = m.queues.under_bar();
    show_fields();
    after_where();
  } else {
    if (!m.queues.key(k)) tagset::beep();
    go(m.queue_field);
  }
  return Next::kStay;
}

Next on_format() {
  const uint16_t k = screen::last_key();
  if (back()) {
    go(m.edit.destination == Destination::kQueue ? m.queue_field : m.where_field);
  } else if (k == ' ' || k == keys::kLeft || k == keys::kRight) {
    format_pdf() = !format_pdf();
    show_fields();
    go(m.format);
  } else if (confirms(k)) {
    enter_stock();
  } else {
    tagset::beep();
    go(m.format);
  }
  return Next::kStay;
}

Next on_stock() {
  const uint16_t k = screen::last_key();
  if (k == keys::kEsc) {
    show_fields();
    if (has_format()) go(m.format);
    else go(m.edit.destination == Destination::kQueue ? m.queue_field : m.where_field);
  } else if (confirms(k)) {
    // Enter with the bar where it started keeps the stock (it may be a file of the user's own).
    const print::StockChoice* c = m.stocks.under_bar();
    if (!m.stock_moved || c != nullptr) {
      if (m.stock_moved) m.edit.stock = c->stock.name == print::kContinuousStockName ? "" : c->stock.name;
      show_fields();
      go(m.offset_field);
    } else {
      tagset::beep();
      go(m.stock);
    }
  } else {
    if (m.stocks.key(k))
      m.stock_moved = true;
    else
      tagset::beep();
    put(m.stock_text, m.stocks.filter());
    go(m.stock);
  }
  return Next::kStay;
}

Next on_offset() {
  const std::string typed = clip(get_text(m.offset));
  if (back()) {
    m.edit.offset = typed;
    enter_stock();
    return Next::kStay;
  }
  if (!typed.empty() && !print::parse_offset(typed)) {
    m.message = "The offset is two lengths with units, as \"1.5mm -0.5mm\"";
    tagset::beep();
    go(m.offset_field);
    return Next::kStay;
  }
  m.edit.offset = typed;
  go(m.font_field);
  return Next::kStay;
}

Next on_font() {
  m.edit.font = clip(get_text(m.font));
  go(back() ? m.offset_field : m.save);
  return Next::kStay;
}

Next on_save() {
  std::string error;
  const std::string path = print::printer_settings_path();
  if (!print::save_printer_settings(path, m.edit, &error)) {
    m.message = "The settings cannot be saved: " + error;
    tagset::beep();
    go(m.font_field);
    return Next::kStay;
  }
  if (applier()) applier()(settings_in_force());
  screen::note_on_bottom_row("Printer settings saved in " + platform::cp437::from_utf8(path));
  return Next::kLeave;
}

// The stock field's visit: the list with the bar on the stock chosen.
void enter_stock() {
  if (!m.stocks.loaded()) {
    write(11, 3, "Reading the label stocks...", kColour, 76);
    screen::flush_display();
    m.stocks.load();
  }
  m.stocks.start(m.edit.stock.empty() ? print::kContinuousStockName : m.edit.stock);
  m.stock_moved = false;
  put(m.stock_text, "");
  go(m.stock);
}

Next up_on_focus() {
  // An entry field left by an alert key has not stored what was typed in it yet.
  if (m.focus == m.where_field || m.focus == m.offset_field || m.focus == m.font_field)
    screen::update_fields(rt().push_long(screen::field_number(m.focus)), rt().push_long(screen::field_number(m.focus)));
  const std::pair<Operand, Next (*)()> handlers[] = {
      {m.kind, on_kind},     {m.where_field, on_where},       {m.queue_field, on_queue}, {m.format, on_format},
      {m.stock, on_stock},   {m.offset_field, on_offset},     {m.font_field, on_font}};
  for (const auto& [field, handler] : handlers)
    if (field == m.focus) return handler();
  return Next::kStay;
}

}  // namespace

void use_settings_applier(SettingsApplier apply) { applier() = std::move(apply); }

print::StationSettings settings_in_force() {
  return print::station_settings(print::load_printer_settings(print::printer_settings_path()),
                                 print::PrintEnvironment::current());
}

void declare_PRN_SETUP(ProcedureBuilder& b) {
  using namespace screen;
  m.kind_text = b.string_var(20);
  m.where = b.string_var(kWhereWidth);
  m.format_text = b.string_var(8);
  m.stock_text = b.string_var(30);
  m.offset = b.string_var(20);
  m.font = b.string_var(30);
  const Operand where_pic = b.picture(string_picture(kWhereWidth));
  const Operand offset_pic = b.picture(string_picture(20));
  const Operand font_pic = b.picture(string_picture(30));
  ScreenBuilder s(b);
  s.window(25, 80).at(1, 1).colour(kColour).help("PRN_SET");
  s.box(1, 1, 25, 80);
  s.text(2, 34, "PRINTER SETUP");
  s.text(3, 1, "\xCC" + std::string(78, '\xCD') + "\xB9");
  s.text(kKindRow, kLabelCol, "Print to:");
  s.text(kFormatRow, kLabelCol, "Format:");
  s.text(kStockRow, kLabelCol, "Label stock:");
  s.text(kOffsetRow, kLabelCol, "Offset:");
  s.text(kFontRow, kLabelCol, "Label font:");
  s.text(10, 1, "\xC7" + std::string(78, '\xC4') + "\xB6");
  s.text(21, 1, "\xC7" + std::string(78, '\xC4') + "\xB6");
  s.text(24, 3, "(ENTER) Next (ESC) Back (CTRL-ENTER) Save (CTRL-ESC) Leave unsaved (F1) Help");
  const FieldOpts field{.colour = kFieldColour, .selected = kSelected, .designed = true};
  m.first = s.placeholder();
  m.kind = s.pause(kKindRow, kFieldCol, m.kind_text, field);
  m.where_field = s.entry(kWhereRow, kFieldCol, m.where, where_pic, field);
  m.queue_field = s.pause(kWhereRow, kFieldCol, m.where, field);
  m.format = s.pause(kFormatRow, kFieldCol, m.format_text, field);
  m.stock = s.pause(kStockRow, kFieldCol, m.stock_text, field);
  m.offset_field = s.entry(kOffsetRow, kFieldCol, m.offset, offset_pic, field);
  m.font_field = s.entry(kFontRow, kFieldCol, m.font, font_pic, field);
  m.save = s.placeholder();
  m.screen = s.end();
}

void PRN_SETUP() {
  m.edit = print::load_printer_settings(print::printer_settings_path());
  m.message.clear();
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  m.top = screen::field_row(m.screen);
  m.left = screen::field_col(m.screen);
  show_fields();
  m.focus = m.kind;
  run_window({.fields = {{m.kind, on_kind},
                         {m.where_field, on_where},
                         {m.queue_field, on_queue},
                         {m.format, on_format},
                         {m.stock, on_stock},
                         {m.offset_field, on_offset},
                         {m.font_field, on_font},
                         {m.save, on_save}},
              // Up and Esc would take a field back to the one declared before it (a
              // pause over a list, or a field the destination does not use) before a
              // list or the field's own turn saw them: they come here as alerts, for the
              // field the turn was on, which knows the field before it.
              .alerts = {keys::kUp, keys::kEsc},
              .on_alert = [](uint16_t) { return up_on_focus(); },
              .each_turn = [] {
                show_context();
                m.message.clear();
              }});
}

}  // namespace tagset::app
