// Where a path really leads: the folder part of a path, and the file a chain of
// symbolic links ends at, for writers that must replace or write the file the user
// named and never the link that names it.
#pragma once
#include <string>

namespace tagset::platform {

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
std::string folder_of(const std::string& path);

// `path` with every symbolic link at its end followed; a link to a file that is not
// there yet gives that file's path. False, with the reason in *problem, for a loop
// or a link that cannot be read.
bool follow_links(std::string path, std::string* out, std::string* problem);

}  // namespace tagset::platform
