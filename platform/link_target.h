// Where a path really leads: the file a chain of symbolic links ends at, for
// writers that must replace or write the file the user named and never the link
// that names it.
#pragma once
#include <string>

#include "platform/path_text.h"

namespace tagset::platform {

// `path` with every symbolic link at its end followed; a link to a file that is not
// there yet gives that file's path. False, with the reason in *problem, for a loop
// or a link that cannot be read.
bool follow_links(std::string path, std::string* out, std::string* problem);

}  // namespace tagset::platform
