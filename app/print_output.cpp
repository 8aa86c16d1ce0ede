#include "app/print_output.h"

#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "platform/cp437.h"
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
  int labels = 0;  // a ZIP code summary's: its mailing's
  // Where the labels went, once printed (a summary after them tells of them too).
  std::optional<platform::PrinterDestination> labels_to;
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
    case Printout::kZipSummary:
      return "THE ZIP CODE SUMMARY";
  }
  return "";
}

platform::PrinterDestination destination() {
  const platform::Printer* printer = rt().platform().printer;
  return printer != nullptr ? printer->destination() : platform::PrinterDestination{};
}

// `name` in at most `room` columns: a path keeps its end (the file's name), a command
// its start, the rest given as "..."; nothing when not even that fits.
std::string fitted(std::string name, size_t room, bool command) {
  if (name.size() <= room) return name;
  if (room <= 3) return "";
  return command ? name.substr(0, room - 3) + "..." : "..." + name.substr(name.size() - (room - 3));
}

std::string verb(const platform::PrinterDestination& to, bool printed) {
  return std::string(printed ? "" : "NOT ") + (to.command ? "SENT TO " : "PRINTED TO ");
}

// "... PRINTED TO out.pdf" / "... SENT TO lp -d labels": `head`, the verb and the
// printer's destination; when the row is too short for it all, a path keeps its end
// (the file's name) and a command its start.
std::string note(const std::string& head, bool printed, const std::string& tail = "") {
  const platform::PrinterDestination to = destination();
  const std::string v = verb(to, printed);
  const size_t room = kNoteWidth - std::min(kNoteWidth, head.size() + 1 + v.size() + tail.size());
  return head + " " + v + fitted(platform::cp437::from_utf8(to.name), room, to.command) + tail;
}

// A path's file name, a command as it is.
std::string short_name(const platform::PrinterDestination& to) {
  return platform::cp437::from_utf8(to.command ? to.name : to.name.substr(to.name.rfind('/') + 1));
}

// A ZIP code summary's note tells of its labels too: "142 LABELS AND THE ZIP CODE
// SUMMARY PRINTED TO queue labels" where both went, else "142 LABELS PRINTED TO
// out.pdf, ZIP SUMMARY PRINTED TO out-zip-summary.pdf" (beside the labels, file names
// say enough).
std::string summary_note(const Job& j, bool printed) {
  const std::string labels = std::to_string(j.labels) + (j.labels == 1 ? " LABEL" : " LABELS");
  const platform::PrinterDestination& labels_to = *j.labels_to;
  const platform::PrinterDestination to = destination();
  if (printed && labels_to.name == to.name) return note(labels + " AND " + printed_what(j), true);
  const std::string first = labels + " " + verb(labels_to, true), second = ", ZIP SUMMARY " + verb(to, printed);
  // Two names on one row: when they do not both fit, each keeps its end in half the room.
  std::string a = short_name(labels_to), b = short_name(to);
  const size_t room = kNoteWidth - std::min(kNoteWidth, first.size() + second.size());
  if (a.size() + b.size() > room) {
    const size_t half = room / 2;
    a = fitted(a, std::max(half, room - std::min(room, b.size())), labels_to.command);
    b = fitted(b, room - a.size(), to.command);
  }
  return first + a + second + b;
}

}  // namespace

void use_pdf_output(print::ConvertingPrinter* output) { g_output = output; }
print::ConvertingPrinter* pdf_output() { return g_output; }

bool start_print_job(Printout what, int lines) {
  Job& j = job();
  // The summary after a mailing's labels tells of them too.
  j = what == Printout::kZipSummary ? Job{what, j.labels, j.labels_to} : Job{what};
  const bool labels = what == Printout::kLabels;
  for (;;) {
    print::ConvertingPrinter* out = g_output;
    if (out == nullptr) return true;
    if (!out->problem().empty()) {
      show_print_message(out->problem());
      return false;
    }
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
      if (start == kStartAtSetup) {
        invoke_procedure(G.proc.PRN_SETUP);
        continue;  // with the printer as it is now
      }
      if (start < 1) return false;
      // The job runs with no key wait to show the screen: without this the window would
      // stay up over the progress window until the job had been printed.
      screen::flush_display();
    }
    out->state_job(labels ? print::JobKind::kLabels : print::JobKind::kDocument, start);
    return true;
  }
}

void print_label(Operand section) {
  report::print_section(section);
  ++job().labels;
}

bool finish_print_job(bool stopped) {
  const report::JobEnd end = report::end_print_job();  // handed over now, seen through as at a key wait
  // A job the printer could not keep until it was printed, or the PDF output could not lay out.
  platform::Printer* printer = rt().platform().printer;
  const std::string message = printer != nullptr ? printer->take_message() : std::string();
  if (!message.empty()) {
    show_print_message(message + ". Nothing was printed.");
    return false;
  }
  print::ConvertingPrinter* out = g_output;
  if (out != nullptr && out->last_stopped()) {
    screen::note_on_bottom_row("PRINTING STOPPED: NOTHING WAS PRINTED");
    return false;
  }
  Job& j = job();
  const std::string what = printed_what(j);
  if (j.what == Printout::kZipSummary && j.labels_to && end != report::JobEnd::kNoJob) {
    screen::note_on_bottom_row(summary_note(j, end == report::JobEnd::kPrinted));
    return end == report::JobEnd::kPrinted;
  }
  switch (end) {
    case report::JobEnd::kNoJob:
      return false;  // nothing was printed
    case report::JobEnd::kPrinted: {
      std::string tail;
      const int shrunk = out != nullptr && j.what == Printout::kLabels ? out->last_shrunk() : 0;
      if (shrunk > 0) tail = ", " + std::to_string(shrunk) + " SMALLER TO FIT";
      screen::note_on_bottom_row(note(stopped ? "PRINTING STOPPED: " + what : what, true, tail));
      if (j.what == Printout::kLabels && !stopped) j.labels_to = destination();
      return !stopped;
    }
    case report::JobEnd::kFailed:
      screen::note_on_bottom_row(note(what, false));
      return false;
    case report::JobEnd::kStopped:
      screen::note_on_bottom_row(note("PRINTING STOPPED: " + what, false));
      return false;
  }
  return false;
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
