// The figures of the program itself, each run headless in the current folder, which
// holds the files people.h writes.
#pragma once
#include <cstdint>
#include <string>

namespace tagset::bench {

struct StartFigures {
  double to_start_screen = 0;  // seconds from program start to the start screen
  long browse_kib = 0;         // resident memory with the address list open
  long peak_kib = 0;           // the run's peak
  long anon_kib = 0;           // of browse_kib, the program's own (no file's pages)
};

// Starts the program (with NAMES.K01 removed first when `without_key`, so that the
// start-up rebuilds it), goes on to the address list and leaves.
StartFigures start_and_browse(bool without_key);

// Starts the program with NAMES.K01 removed (the start-up rebuilds it), prints the
// mailing labels of `category` from the main menu to `printer_file` (as PDF on Avery
// 5160 when `pdf`), then opens the address list: the resident memory there.
StartFigures browse_after_walk(int category, const char* printer_file, bool pdf);

// Prints the mailing labels of `category` ("1"; "*" for everyone) from the main menu,
// the printer writing to `printer_file` (emptied first); in ZIP code order (F5 before
// the number) with the summary after them when `by_zip`. Seconds from the key that
// starts printing to the menu waiting again; the labels printed in *labels, the run's
// peak resident memory in *peak_kib.
double label_walk(const std::string& category, const char* printer_file, uint64_t* labels, bool by_zip = false,
                  long* peak_kib = nullptr);

}  // namespace tagset::bench
