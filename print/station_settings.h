// What this station prints through: the settings PRINTER SETUP saved, with each of
// the environment's variables over them when it is set (the way printing was chosen
// before there was a setup screen, and still the way for scripts and special cases):
//   TRLPRN     the destination: a path (a file or device; PDF when it ends in .pdf)
//              or "|command"; it brings its own format unless TRLFORMAT is set
//   TRLFORMAT  raw or pdf, for whichever destination is in force
//   TRLSTOCK, TRLOFFSET, TRLFONT   the stock, the offset and the label font
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "print/output_settings.h"
#include "print/printer_settings.h"

namespace tagset::print {

struct PrintEnvironment {
  std::optional<std::string> trlprn, trlformat, trlstock, trloffset, trlfont;  // nullopt: not set
  static PrintEnvironment current();
};

struct StationSettings {
  bool to_queue = false;
  std::string queue;                  // to_queue: the queue ("": the system's default)
  std::optional<std::string> trlprn;  // !to_queue: the raw destination as the standard printer takes it
  OutputSettings output;              // PDF or raw, the stock, offset and font
  std::vector<std::string> from_environment;  // the variables in force, in the order above: "TRLSTOCK", ...
};

StationSettings station_settings(const PrinterSettings& saved, const PrintEnvironment& env);

}  // namespace tagset::print
