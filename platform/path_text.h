// Paths as text, without touching the disk: the folder part of a path, and the
// normal form of an absolute one.
#pragma once
#include <string>

namespace tagset::platform {

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
std::string folder_of(const std::string& path);

// `absolute` with "." and ".." resolved and repeated slashes folded: "/a/./b//../c"
// gives "/a/c"; ".." above the root stays at the root.
std::string normal_path(const std::string& absolute);

}  // namespace tagset::platform
