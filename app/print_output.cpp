#include "app/print_output.h"

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "platform/cp437.h"
#include "print/label_positions.h"
#include "print/output_settings.h"
#include "print/stock_database.h"
#include "report/print_job.h"
#include "report/report.h"
#include "screen/bottom_note.h"
#include "screen/display.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace tagset::app {

namespace {

print::ConvertingPrinter* g_output = nullptr;

constexpr uint8_t kMessageColour = 0x4F;
constexpr int kMessageWidth = 60;
constexpr size_t kNoteWidth = 80;

// The job under way, as the note on the bottom row tells of it.
struct Job {
  Printout what = Printout::kLabels;
  int labels = 0;
};

Job& job() { return rt().layer<Job>(); }

// `text` broken at blanks into lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string printed_what(const Job& j) {
  switch (j.what) {
    case Printout::kLabels:
      return std::to_string(j.labels) + (j.labels == 1 ? " LABEL" : " LABELS");
    case Printout::kCategoryList: {
      const long pages = get_long(G.page);
      return "THE CATEGORY LIST" + (pages > 1 ? " (" + std::to_string(pages) + " PAGES)" : std::string());
    }
    case Printout::kOrderForm:
      return "THE ORDER FORM";
  }
  return "";
}

// "... PRINTED TO out.pdf" / "... SENT TO lp -d labels": `head`, the verb and the
// printer's destination; when the row is too short for it all, a path keeps its end
// (the file's name) and a command its start.
std::string note(const std::string& head, bool printed, const std::string& tail = "") {
  const platform::Printer* printer = rt().platform().printer;
  const platform::PrinterDestination to = printer != nullptr ? printer->destination() : platform::PrinterDestination{};
  std::string verb = to.command ? "SENT TO " : "PRINTED TO ";
  if (!printed) verb = "NOT " + verb;
  std::string name = platform::cp437::from_utf8(to.name);
  const size_t room = kNoteWidth - std::min(kNoteWidth, head.size() + 1 + verb.size() + tail.size());
  if (name.size() > room && room <= 3) name.clear();
  if (name.size() > room) name = to.command ? name.substr(0, room - 3) + "..." : "..." + name.substr(name.size() - (room - 3));
  return head + " " + verb + name + tail;
}

}  // namespace

void use_pdf_output(print::ConvertingPrinter* output) { g_output = output; }
print::ConvertingPrinter* pdf_output() { return g_output; }

platform::Printer* station_printer(platform::Printer& raw) {
  static std::unique_ptr<print::ConvertingPrinter> station;
  const print::OutputSettings settings = print::output_settings_from_environment();
  if (!settings.pdf) return &raw;
  station = std::make_unique<print::ConvertingPrinter>(settings, settings.pdf_to_file ? nullptr : &raw,
                                                        print::LabelPositions(print::LabelPositions::default_path()),
                                                        print::template_folders());
  // A long job takes seconds to lay out: Ctrl-Esc meanwhile stops it, as while it prints.
  station->set_stop_check(report::stop_typed);
  use_pdf_output(station.get());
  return station.get();
}

bool start_print_job(Printout what, int lines) {
  job() = Job{what, 0};
  print::ConvertingPrinter* out = g_output;
  if (out == nullptr) return true;
  if (!out->problem().empty()) {
    show_print_message(out->problem());
    return false;
  }
  const bool labels = what == Printout::kLabels;
  if (labels) {
    // Before anything is asked: labels that cannot be printed on this stock at all.
    const std::string fit = out->labels_fit(lines, 0);
    if (!fit.empty()) {
      show_print_message(fit + ". Nothing was printed.");
      return false;
    }
  }
  int start = 1;
  if (labels && out->stock()->labels_per_sheet() > 1) {
    put(G.start_label, out->proposed_start());
    invoke_procedure(G.proc.START_AT);
    start = static_cast<int>(get_long(G.start_label));
    if (start < 1) return false;
    // The job runs with no key wait to show the screen: without this the window would
    // stay up over the progress window until the job had been printed.
    screen::flush_display();
  }
  out->state_job(labels ? print::JobKind::kLabels : print::JobKind::kDocument, start);
  return true;
}

void print_label(Operand section) {
  report::print_section(section);
  ++job().labels;
}

void finish_print_job(bool stopped) {
  const report::JobEnd end = report::end_print_job();  // handed over now, seen through as at a key wait
  print::ConvertingPrinter* out = g_output;
  if (out != nullptr) {
    const std::string message = out->take_message();
    if (!message.empty()) {
      show_print_message(message + ". Nothing was printed.");
      return;
    }
    if (out->last_stopped()) {
      screen::note_on_bottom_row("PRINTING STOPPED: NOTHING WAS PRINTED");
      return;
    }
  }
  const Job& j = job();
  const std::string what = printed_what(j);
  switch (end) {
    case report::JobEnd::kNoJob:
      return;  // nothing was printed
    case report::JobEnd::kPrinted: {
      std::string tail;
      const int shrunk = out != nullptr && j.what == Printout::kLabels ? out->last_shrunk() : 0;
      if (shrunk > 0) tail = ", " + std::to_string(shrunk) + " SMALLER TO FIT";
      screen::note_on_bottom_row(note(stopped ? "PRINTING STOPPED: " + what : what, true, tail));
      return;
    }
    case report::JobEnd::kFailed:
      screen::note_on_bottom_row(note(what, false));
      return;
    case report::JobEnd::kStopped:
      screen::note_on_bottom_row(note("PRINTING STOPPED: " + what, false));
      return;
  }
}

void print_test_sheet() {
  print::ConvertingPrinter* out = g_output;
  platform::Printer* printer = rt().platform().printer;
  if (out == nullptr || out->stock() == nullptr || printer == nullptr) return;
  out->state_job(print::JobKind::kTestSheet);
  report::begin_print_job(*printer);
  const report::JobEnd end = report::end_print_job();
  const std::string message = out->take_message();
  if (!message.empty()) {
    show_print_message(message + ". Nothing was printed.");
    return;
  }
  const std::string what = "THE TEST SHEET";
  if (end == report::JobEnd::kPrinted) screen::note_on_bottom_row(note(what, true));
  if (end == report::JobEnd::kFailed) screen::note_on_bottom_row(note(what, false));
  if (end == report::JobEnd::kStopped) screen::note_on_bottom_row(note("PRINTING STOPPED: " + what, false));
}

void show_print_message(const std::string& text) {
  const std::vector<std::string> lines = wrapped(text, kMessageWidth - 4);
  const int rows = static_cast<int>(lines.size()) + 4;
  const int top = (25 - rows) / 2 + 1, left = (80 - kMessageWidth) / 2 + 1;
  const auto saved = screen::save_area(top, left, rows + 1, kMessageWidth + 1);
  screen::draw_box(top, left, rows, kMessageWidth, kMessageColour, true, true);
  for (size_t i = 0; i < lines.size(); ++i)
    screen::write_centred(lines[i], top + 1 + static_cast<int>(i), left + 2, kMessageWidth - 4, kMessageColour);
  screen::write_centred("Press any key", top + rows - 2, left + 2, kMessageWidth - 4, kMessageColour);
  screen::hide_cursor();
  tagset::beep();
  screen::wait_key();
  screen::restore_area(saved, top, left, rows + 1, kMessageWidth + 1);
}

}  // namespace tagset::app
