// The search path: the folders that the PATH variable names, where the program looks
// for its options and help files after the name it was given.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tagset::platform {

// `name` in each folder of PATH, in PATH's order ("/usr/bin/NAME"); empty entries
// are passed over, and nothing comes back when PATH is not set.
std::vector<std::string> on_search_path(std::string_view name);

}  // namespace tagset::platform
