// The whole program run in this process as a user runs it, with a script of keys:
// an in-memory terminal whose key check costs a poll of a file descriptor, as the
// real terminal's does; the system clock, the real file system, and the standard
// printer writing to a file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tagset::bench {

struct HeadlessRun {
  std::vector<uint16_t> keys;  // each typed when the program waits for a key
  std::string printer_file;  // where the printer's bytes go
  // The station's printer as its settings and environment ask for it (TRLFORMAT,
  // TRLSTOCK: PDF to printer_file when TRLPRN names it), not the raw printer.
  bool station_printer = false;
  // Called once when the program first waits for key number i (from 0) of the script,
  // and once more with keys.size() when the script is used up, with the screen's
  // text (25 rows of 80 characters, one after the other).
  std::function<void(size_t i, const std::string& screen)> on_wait;
};

// Runs the program to its end; returns the exit code. *waited (when given) gets, for
// each key and for the end of the script, the seconds from the start of the run to
// the moment the program first waited for it.
int run_headless(const HeadlessRun& run, std::vector<double>* waited = nullptr);

// The resident memory of this process in KiB (and its peak in *peak_kib, the part of it
// that is no file's pages, the program's own, in *anon_kib). In a child forked from
// the benchmark, the libraries' pages count only once the child has used them.
long resident_kib(long* peak_kib = nullptr, long* anon_kib = nullptr);

}  // namespace tagset::bench
