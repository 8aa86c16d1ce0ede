// PrinterSettings: how this user prints, as PRINTER SETUP chose it. Kept in
// $XDG_CONFIG_HOME/tagset/printer.conf (by default ~/.config/tagset/printer.conf), a
// plain file of key=value lines, one setting a line:
//   destination=raw-file | pdf-file | queue | command
//   raw-file=PATH     the raw stream appended to a file or device ("": PRINTER.OUT)
//   pdf-file=PATH     each job a PDF that replaces the one before ("": PRINTER.PDF)
//   queue=NAME        a printer queue of the system ("": its default queue)
//   queue-format=pdf | raw        command=TEXT        command-format=raw | pdf
//   stock=NAME        offset=X Y        font=NAME
// Each kind of destination keeps its own value, so that switching back finds it. Lines
// that are blank, start with '#' or name no setting are passed over; a value that is
// not one of the words listed keeps the default. The file is written whole under a
// temporary name and renamed, and is never read or written through a symbolic link.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tagset::print {

enum class Destination : uint8_t { kRawFile, kPdfFile, kQueue, kCommand };

struct PrinterSettings {
  Destination destination = Destination::kRawFile;
  std::string raw_file, pdf_file, queue, command;
  bool queue_pdf = true;     // a queue gets PDF jobs (the system's filters print them), or the raw stream
  bool command_pdf = false;  // a command gets the raw stream, or one PDF a job
  std::string stock;         // "": the continuous 1 x 3-1/2 labels
  std::string offset;        // "": none
  std::string font;          // "": the label font's default

  bool operator==(const PrinterSettings&) const = default;
};

PrinterSettings parse_printer_settings(std::string_view text);
std::string printer_settings_text(const PrinterSettings& s);

// The file of this user; empty when there is no home folder to keep it in.
std::string printer_settings_path();

// The settings in the file at `path`; the defaults when there is none (or it is a link,
// or cannot be read).
PrinterSettings load_printer_settings(const std::string& path);
// Writes the file whole. False with the reason in *error; the file is then as it was.
bool save_printer_settings(const std::string& path, const PrinterSettings& s, std::string* error);

}  // namespace tagset::print
