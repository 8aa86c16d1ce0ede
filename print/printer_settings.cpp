#include "print/printer_settings.h"

#include "platform/user_folders.h"
#include "platform/whole_file.h"
#include "print/file_replace.h"

namespace tagset::print {

namespace {

constexpr size_t kMostBytes = 64 * 1024;  // far more than the settings need

struct Word {
  Destination destination;
  const char* text;
};
constexpr Word kDestinations[] = {{Destination::kRawFile, "raw-file"},
                                  {Destination::kPdfFile, "pdf-file"},
                                  {Destination::kQueue, "queue"},
                                  {Destination::kCommand, "command"}};

const char* destination_word(Destination d) {
  for (const Word& w : kDestinations)
    if (w.destination == d) return w.text;
  return "raw-file";
}

// `value` is "pdf" or "raw": *pdf set accordingly; anything else leaves it.
void read_format(std::string_view value, bool* pdf) {
  if (value == "pdf") *pdf = true;
  if (value == "raw") *pdf = false;
}

// A value fit for one line: anything from a line break on is left out.
std::string one_line(const std::string& v) { return v.substr(0, v.find_first_of("\r\n")); }

}  // namespace

PrinterSettings parse_printer_settings(std::string_view text) {
  PrinterSettings s;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "destination") {
      for (const Word& w : kDestinations)
        if (value == w.text) s.destination = w.destination;
    } else if (key == "raw-file") {
      s.raw_file = value;
    } else if (key == "pdf-file") {
      s.pdf_file = value;
    } else if (key == "queue") {
      s.queue = value;
    } else if (key == "queue-format") {
      read_format(value, &s.queue_pdf);
    } else if (key == "command") {
      s.command = value;
    } else if (key == "command-format") {
      read_format(value, &s.command_pdf);
    } else if (key == "stock") {
      s.stock = value;
    } else if (key == "offset") {
      s.offset = value;
    } else if (key == "font") {
      s.font = value;
    }
  }
  return s;
}

std::string printer_settings_text(const PrinterSettings& s) {
  std::string out = "# TAGSET's printer, as PRINTER SETUP saved it\n";
  auto line = [&out](const char* key, const std::string& value) { out += key + ("=" + one_line(value)) + "\n"; };
  line("destination", destination_word(s.destination));
  line("raw-file", s.raw_file);
  line("pdf-file", s.pdf_file);
  line("queue", s.queue);
  line("queue-format", s.queue_pdf ? "pdf" : "raw");
  line("command", s.command);
  line("command-format", s.command_pdf ? "pdf" : "raw");
  line("stock", s.stock);
  line("offset", s.offset);
  line("font", s.font);
  return out;
}

std::string printer_settings_path() {
  const std::string folder = platform::user_config_folder();
  return folder.empty() ? "" : folder + "/printer.conf";
}

PrinterSettings load_printer_settings(const std::string& path) {
  std::string text;
  if (path.empty() ||
      platform::read_whole_file(path, &text, kMostBytes, platform::Links::kRefuse) != platform::WholeFile::kRead)
    return PrinterSettings{};
  return parse_printer_settings(text);
}

bool save_printer_settings(const std::string& path, const PrinterSettings& s, std::string* error) {
  if (path.empty()) {
    *error = "there is no home folder to keep the settings in";
    return false;
  }
  return replace_file(path, printer_settings_text(s), error, ReplaceTarget::kOwnFile);
}

}  // namespace tagset::print
