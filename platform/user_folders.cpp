#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tagset::platform {

namespace {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// A relative XDG variable is to be ignored, as the base directory rules say.
std::string folder(const char* variable, const char* under_home) {
  const char* set = std::getenv(variable);
  if (set != nullptr && set[0] == '/') return std::string(set) + "/tagset";
  const std::string home = home_folder();
  return home.empty() ? "" : home + under_home + "/tagset";
}

}  // namespace

std::string user_data_folder() { return folder("XDG_DATA_HOME", "/.local/share"); }
std::string user_state_folder() { return folder("XDG_STATE_HOME", "/.local/state"); }
std::string user_config_folder() { return folder("XDG_CONFIG_HOME", "/.config"); }

}  // namespace tagset::platform
