// A temporary file with no name: made in the temporary folder ($TMPDIR, else /tmp),
// readable and writable by its maker alone, and gone, with its bytes, when its last
// descriptor is closed, however the program ends. Nothing is ever left behind in the
// folder, and no one else can open it there.
#pragma once
#include <string>

namespace tagset::platform {

// $TMPDIR when it is set and not empty, else /tmp.
std::string temp_folder();

// A descriptor open for reading and writing on a new, empty file of `folder` that has
// no name (O_TMPFILE; where the file system has none, a file made and removed again at
// once). -1 when it cannot be made, with the reason in *problem.
int open_unnamed_file(const std::string& folder, std::string* problem);

}  // namespace tagset::platform
