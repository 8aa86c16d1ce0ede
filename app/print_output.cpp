#include "app/print_output.h"

#include <string>
#include <vector>

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "report/print_job.h"
#include "screen/display.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace tagset::app {

namespace {

print::ConvertingPrinter* g_output = nullptr;

constexpr uint8_t kMessageColour = 0x4F;
constexpr int kMessageWidth = 60;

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

}  // namespace

void use_pdf_output(print::ConvertingPrinter* output) { g_output = output; }
print::ConvertingPrinter* pdf_output() { return g_output; }

bool start_print_job(print::JobKind kind) {
  for (;;) {
    print::ConvertingPrinter* out = g_output;
    if (out == nullptr) return true;
    if (!out->problem().empty()) {
      show_print_message(out->problem());
      return false;
    }
    int start = 1;
    if (kind == print::JobKind::kLabels && out->stock()->labels_per_sheet() > 1) {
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
    out->state_job(kind, start);
    return true;
  }
}

void finish_print_job() {
  print::ConvertingPrinter* out = g_output;
  if (out == nullptr) return;
  report::end_print_job();  // laid out and handed over now, seen through as at a key wait
  const std::string message = out->take_message();
  if (!message.empty()) show_print_message(message + ". Nothing was printed.");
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
