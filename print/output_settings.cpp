#include "print/output_settings.h"

#include <cctype>

#include "platform/user_folders.h"

namespace tagset::print {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ends_in_pdf(const std::string& path) { return path.size() > 4 && lower(path.substr(path.size() - 4)) == ".pdf"; }

const char* set(const char* v) { return v != nullptr && *v != '\0' ? v : nullptr; }

}  // namespace

OutputSettings output_settings(const std::optional<std::string>& trlprn, const char* trlformat, const char* trlstock,
                               const char* trloffset, const char* trlfont) {
  OutputSettings s;
  const bool command = trlprn && !trlprn->empty() && (*trlprn)[0] == '|';
  if (set(trlformat) == nullptr) {
    s.pdf = trlprn && !command && ends_in_pdf(*trlprn);
  } else if (lower(trlformat) == "raw") {
    s.pdf = false;
  } else if (lower(trlformat) == "pdf") {
    s.pdf = true;
  } else {
    s.pdf = true;  // through the converter, which prints nothing while there is a problem
    s.problem = "TRLFORMAT=" + std::string(trlformat) + " is neither raw nor pdf";
  }
  if (set(trlstock)) s.stock = trlstock;
  if (set(trloffset)) s.offset = trloffset;
  if (set(trlfont)) s.font = trlfont;
  if (s.pdf && !command) {
    // Without TRLPRN the file is the user's own, never one in the shared data folder.
    const std::string folder = platform::user_data_folder();
    const std::string path = trlprn ? *trlprn : folder.empty() ? "" : folder + "/PRINTER.PDF";
    if (path.rfind("/dev/", 0) != 0) {
      s.pdf_to_file = true;
      s.path = path;
      s.own_file = !trlprn;
    }
  }
  return s;
}

}  // namespace tagset::print
