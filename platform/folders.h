// Folders on the local disk, for the program's own files outside the data folder:
// whether a path is one, the names it holds, and making the folders a file needs.
#pragma once
#include <string>
#include <vector>

namespace tagset::platform {

bool is_folder(const std::string& path);

// The names of the entries in `folder` ("." and ".." left out), in no particular
// order; none when it cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);

// Makes every missing folder on the way to the file `path`, readable by the user
// alone as state folders are. False when one cannot be made.
bool make_private_folders_for(const std::string& path);

}  // namespace tagset::platform
