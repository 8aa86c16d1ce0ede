// The version of the programs (tagset, tagdata, tagprint --version), as the build
// gives it: the one number of the project.
#pragma once
#include <string_view>

namespace tagset::platform {

std::string_view program_version();

}  // namespace tagset::platform
