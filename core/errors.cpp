#include "core/errors.h"

#include "core/program_end.h"
#include "core/runtime.h"
#include "format/error_table.h"

namespace tagset {

uint16_t error_code() { return rt().error; }

std::string error_text(uint16_t code) {
  if (code == kErrCustomMessage) return rt().custom_message;
  return std::string(error_message(code));
}

std::string error_text() { return error_text(rt().error); }

void set_error(uint16_t code) { rt().error = code; }

void set_dos_error(platform::DosError error, platform::DosError extended) {
  rt().last_dos_error = error;
  rt().extended_error = extended;
}

uint16_t error_for_dos(platform::DosError e, platform::DosError extended, std::string_view path) {
  namespace dos = platform::dos;
  if (e == dos::kAccessDenied && dos::is_refused_name(extended)) {
    const size_t slash = path.find_last_of('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    rt().custom_message = (name.empty() ? std::string("A FILE") : name) +
                          (extended == dos::kLinkRefused ? " IS A LINK - NOT USED" : " IS NOT A PLAIN FILE");
    return kErrCustomMessage;
  }
  if (e != dos::kDiskFull) return e;
  rt().custom_message = "DISK FULL - FREE SOME DISK SPACE";
  return kErrDiskFull;
}

void end_program(int exit_code) {
  Runtime& r = rt();
  r.run_exit_steps();
  throw ProgramEnd{r.exit_code_override() >= 0 ? r.exit_code_override() : exit_code};
}

}  // namespace tagset
