// Writes a whole file anew so that no reader ever sees half of it: the bytes go to a
// temporary file beside it, which then takes the file's place by rename. A symbolic
// link is followed (the file it names is replaced, the link stays), and a file that
// is there keeps its permissions.
#pragma once
#include <string>
#include <string_view>

namespace tagset::print {

// Replaces the file at `path` by `bytes`. On failure *error says why, nothing is left
// beside it and the file is untouched.
bool replace_file(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace tagset::print
