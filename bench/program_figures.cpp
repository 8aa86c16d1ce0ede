#include "bench/program_figures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/headless_program.h"
#include "platform/key_codes.h"

namespace tagset::bench {

namespace keys = platform::keys;

namespace {

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "program run: %s\n", what);
  std::exit(1);
}

}  // namespace

StartFigures start_and_browse(bool without_key) {
  if (without_key) std::filesystem::remove("NAMES.K01");
  StartFigures f;
  HeadlessRun run;
  // START PROGRAM, ADDRESS LIST; Ctrl-Esc out of the list and out of the menu.
  run.keys = {keys::kEnter, keys::kDown, keys::kEnter, keys::kCtrlEsc, keys::kCtrlEsc};
  run.printer_file = "PRINTER.OUT";
  run.on_wait = [&f](size_t i, const std::string& screen) {
    if (i != 3) return;
    expect(screen.find("ADDRESS LIST FILE") != std::string::npos, "the address list is not open");
    f.browse_kib = resident_kib(&f.peak_kib, &f.anon_kib);
  };
  std::vector<double> waited;
  expect(run_headless(run, &waited) == 0, "the program did not end normally");
  expect(waited.size() >= run.keys.size(), "the program did not read its keys");
  expect(std::filesystem::exists("NAMES.K01"), "no NAMES.K01 after the start");
  f.to_start_screen = waited[0];
  return f;
}

StartFigures browse_after_walk(int category, const char* printer_file, bool pdf) {
  std::filesystem::remove("NAMES.K01");
  std::filesystem::remove(printer_file);
  // The program's own folders (START AT LABEL's state) in the folder of the run.
  ::setenv("XDG_STATE_HOME", "state", 1);
  ::setenv("XDG_DATA_HOME", "data", 1);
  ::setenv("XDG_CONFIG_HOME", "config", 1);  // no PRINTER SETUP of the user's own
  if (pdf) {
    ::setenv("TRLFORMAT", "pdf", 1);
    ::setenv("TRLPRN", printer_file, 1);
    ::setenv("TRLSTOCK", "Avery 5160", 1);
  }
  StartFigures f;
  HeadlessRun run;
  run.station_printer = pdf;
  // START PROGRAM, PRINT LABELS, the category's number, Enter (and Enter on START AT
  // LABEL); back on the menu: ADDRESS LIST; Ctrl-Esc out of the list and the menu.
  run.keys = {keys::kEnter, keys::kDown, keys::kDown, keys::kEnter};
  for (char c : std::to_string(category)) run.keys.push_back(static_cast<uint8_t>(c));
  run.keys.push_back(keys::kEnter);
  if (pdf) run.keys.push_back(keys::kEnter);
  run.keys.push_back(keys::kUp);
  run.keys.push_back(keys::kEnter);
  const size_t browsing = run.keys.size();
  run.keys.push_back(keys::kCtrlEsc);
  run.keys.push_back(keys::kCtrlEsc);
  run.printer_file = printer_file;
  run.on_wait = [&f, browsing](size_t i, const std::string& screen) {
    if (i != browsing) return;
    expect(screen.find("ADDRESS LIST FILE") != std::string::npos, "the address list is not open after the walk");
    f.browse_kib = resident_kib(&f.peak_kib, &f.anon_kib);
  };
  std::vector<double> waited;
  expect(run_headless(run, &waited) == 0, "the program did not end normally");
  expect(waited.size() >= run.keys.size(), "the program did not read its keys");
  expect(std::filesystem::file_size(printer_file) > 0, "nothing was printed");
  f.to_start_screen = waited[0];
  return f;
}

double label_walk(const std::string& category, const char* printer_file, uint64_t* labels, bool by_zip, long* peak_kib) {
  std::filesystem::remove(printer_file);
  HeadlessRun run;
  // START PROGRAM, PRINT LABELS, (F5,) the category's number, Enter; Ctrl-Esc ends the program.
  run.keys = {keys::kEnter, keys::kDown, keys::kDown, keys::kEnter};
  if (by_zip) run.keys.push_back(keys::kF5);
  for (char c : category) run.keys.push_back(static_cast<uint8_t>(c));
  const size_t go = run.keys.size();
  run.keys.push_back(keys::kEnter);
  run.keys.push_back(keys::kCtrlEsc);
  run.printer_file = printer_file;
  run.on_wait = [go, peak_kib](size_t i, const std::string&) {
    if (i == go + 1 && peak_kib != nullptr) resident_kib(peak_kib);
  };
  std::vector<double> waited;
  expect(run_headless(run, &waited) == 0, "the program did not end normally");
  expect(waited.size() >= run.keys.size(), "the program did not read its keys");
  std::string bytes;
  if (std::FILE* f = std::fopen(printer_file, "rb")) {
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  // A carriage return, 143 bytes per label, three carriage returns; in ZIP order the
  // summary after them, whose first page header starts 26 blanks before its title.
  size_t size = bytes.size();
  if (by_zip) {
    const size_t title = bytes.find("ZIP Code Summary");
    expect(title != std::string::npos && title >= 26, "no ZIP code summary after the labels");
    size = title - 26;
  }
  expect(size >= 4 && (size - 4) % 143 == 0, "the printer got something other than labels");
  *labels = (size - 4) / 143;
  return waited[go + 1] - waited[go];
}

}  // namespace tagset::bench
