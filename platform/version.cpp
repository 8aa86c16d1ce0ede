#include "platform/version.h"

namespace tagset::platform {

std::string_view program_version() { return TAGSET_VERSION; }

}  // namespace tagset::platform
