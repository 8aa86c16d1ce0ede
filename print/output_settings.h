// How one station prints, in the words of the environment's variables (which
// station_settings.h takes over the saved settings):
//   TRLPRN     the destination (unset: PRINTER.OUT; a path; "|command")
//   TRLFORMAT  raw (the report bytes as they are) or pdf; unset: pdf when TRLPRN is a
//              path ending in .pdf (any case), raw otherwise
//   TRLSTOCK   the label stock of label jobs (unset: the continuous 1 x 3-1/2 labels)
//   TRLOFFSET  "x y": everything on the page moved right and down ("1.5mm -0.5mm")
//   TRLFONT    the font of labels (unset: DejaVu Sans or the system's sans-serif; "mono":
//              the monospaced font of documents)
// PDF to a path makes each job a file that replaces the one before (TRLPRN unset:
// PRINTER.PDF in the user's own data folder, platform/user_folders.h); PDF to a
// command or a device (/dev/...) sends each job as one PDF.
#pragma once
#include <optional>
#include <string>

namespace tagset::print {

struct OutputSettings {
  bool pdf = false;
  bool pdf_to_file = false;   // pdf: each job replaces the file at `path`
  std::string path;           // pdf_to_file (empty: the user has no home folder)
  bool own_file = false;      // pdf_to_file: `path` is the program's PRINTER.PDF, not the user's choice
  std::string stock;          // TRLSTOCK
  std::string offset = "0 0"; // TRLOFFSET
  std::string font;           // TRLFONT
  std::string problem;        // a setting that cannot be followed: nothing is printed
};

// `trlprn` as the platform's printer reads it; the others nullptr when unset.
OutputSettings output_settings(const std::optional<std::string>& trlprn, const char* trlformat, const char* trlstock,
                               const char* trloffset, const char* trlfont = nullptr);

}  // namespace tagset::print
