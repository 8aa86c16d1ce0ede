// Writes a whole file anew so that no reader ever sees half of it: the bytes go to a
// temporary file beside it, which then takes the file's place by rename. A file that
// is there keeps its permissions.
//   kNamedByUser  a path the user gave (TRLPRN, -o): a symbolic link is followed (the
//                 file it names is replaced, the link stays)
//   kOwnFile      a file of the program's own in the user's folders (the print output
//                 no TRLPRN names, the state): the folders are made, private, when
//                 missing; the name must be a plain file or nothing, never a link
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/spool.h"

namespace tagset::print {

enum class ReplaceTarget : uint8_t { kNamedByUser, kOwnFile };

// Replaces the file at `path` by `bytes`. On failure *error says why, nothing is left
// beside it and the file is untouched.
bool replace_file(const std::string& path, std::string_view bytes, std::string* error,
                  ReplaceTarget target = ReplaceTarget::kNamedByUser);
// The same with the bytes of a spool, read a piece at a time.
bool replace_file(const std::string& path, platform::Spool& bytes, std::string* error,
                  ReplaceTarget target = ReplaceTarget::kNamedByUser);

}  // namespace tagset::print
