#include "print/station_settings.h"

#include <cstdlib>

namespace tagset::print {

namespace {

// A variable set to something: empty counts as not set, as it always has.
std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::optional<std::string>(v) : std::nullopt;
}


std::optional<std::string> or_default(const std::string& path) {
  return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

}  // namespace

PrintEnvironment PrintEnvironment::current() {
  PrintEnvironment e;
  // TRLPRN set to nothing still names a destination for the standard printer (none):
  // it is taken as it always was.
  if (const char* prn = std::getenv("TRLPRN")) e.trlprn = prn;
  e.trlformat = variable("TRLFORMAT");
  e.trlstock = variable("TRLSTOCK");
  e.trloffset = variable("TRLOFFSET");
  e.trlfont = variable("TRLFONT");
  return e;
}

StationSettings station_settings(const PrinterSettings& saved, const PrintEnvironment& env) {
  StationSettings s;
  std::optional<std::string> prn;  // as TRLPRN would name the saved destination
  std::string format;              // as TRLFORMAT would
  switch (saved.destination) {
    case Destination::kRawFile:
      prn = or_default(saved.raw_file);
      format = "raw";
      break;
    case Destination::kPdfFile:
      prn = or_default(saved.pdf_file);
      format = "pdf";
      break;
    case Destination::kCommand:
      prn = "|" + saved.command;
      format = saved.command_pdf ? "pdf" : "raw";
      break;
    case Destination::kQueue:
      s.to_queue = true;
      s.queue = saved.queue;
      format = saved.queue_pdf ? "pdf" : "raw";
      break;
  }
  if (env.trlprn) {
    s.to_queue = false;
    s.queue.clear();
    prn = env.trlprn;
    format.clear();  // the path's own: PDF for .pdf, else raw
    s.from_environment.push_back("TRLPRN");
  }
  if (env.trlformat) {
    format = *env.trlformat;
    s.from_environment.push_back("TRLFORMAT");
  }
  const std::string& stock = env.trlstock ? *env.trlstock : saved.stock;
  const std::string& offset = env.trloffset ? *env.trloffset : saved.offset;
  const std::string& font = env.trlfont ? *env.trlfont : saved.font;
  for (const auto& [name, v] : {std::pair{"TRLSTOCK", &env.trlstock}, std::pair{"TRLOFFSET", &env.trloffset},
                                std::pair{"TRLFONT", &env.trlfont}})
    if (*v) s.from_environment.push_back(name);

  if (s.to_queue) {
    // A queue takes every job as one, PDF or raw: laid out here, printed there.
    s.output = output_settings(std::string("|"), format.c_str(), stock.c_str(), offset.c_str(), font.c_str());
  } else {
    s.output = output_settings(prn, format.empty() ? nullptr : format.c_str(), stock.c_str(), offset.c_str(),
                               font.c_str());
    s.trlprn = prn;
  }
  return s;
}

}  // namespace tagset::print
