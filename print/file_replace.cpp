#include "print/file_replace.h"

#include <functional>

#include "platform/folders.h"
#include "platform/link_target.h"
#include "platform/open_no_follow.h"
#include "platform/replacement_file.h"

namespace tagset::print {

namespace {

// The path to write for `path`: its links followed, or (the program's own file) the
// name itself, which may be nothing yet or a plain file and nothing else.
bool target_of(const std::string& path, ReplaceTarget kind, std::string* target, std::string* error) {
  std::string problem;
  if (kind == ReplaceTarget::kNamedByUser) {
    if (platform::follow_links(path, target, &problem)) return true;
    *error = "cannot follow " + path + ": " + problem;
    return false;
  }
  *target = path;
  if (!platform::make_private_folders_for(path)) {
    *error = "cannot make the folder " + platform::folder_of(path);
    return false;
  }
  switch (platform::kind_of_name(path)) {
    case platform::NameKind::kMissing:
    case platform::NameKind::kPlainFile:
      return true;
    case platform::NameKind::kLink:
      *error = path + " is a symbolic link, which is not followed";
      return false;
    default:
      *error = path + " is not a plain file";
      return false;
  }
}

// The file at `path` replaced by what `write` puts into its replacement.
bool write_replacement(const std::string& path, ReplaceTarget kind, std::string* error,
                       const std::function<bool(platform::ReplacementFile&, std::string*)>& write) {
  std::string target, problem;
  if (!target_of(path, kind, &target, error)) return false;
  platform::ReplacementFile file;
  if (!file.open(target, &problem)) {
    *error = "cannot write in " + platform::folder_of(target) + ": " + problem;
    return false;
  }
  // A failure leaves no temporary file behind: it goes with `file`.
  if (!write(file, &problem) || !file.commit(&problem)) {
    *error = "cannot write " + target + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes, std::string* error, ReplaceTarget kind) {
  return write_replacement(path, kind, error, [bytes](platform::ReplacementFile& file, std::string* problem) {
    return file.write(bytes, problem);
  });
}

bool replace_file(const std::string& path, platform::Spool& bytes, std::string* error, ReplaceTarget kind) {
  return write_replacement(path, kind, error, [&bytes](platform::ReplacementFile& file, std::string* problem) {
    for (uint64_t at = 0; at < bytes.size();) {
      const std::string_view piece = bytes.read(at);
      if (piece.empty()) {
        *problem = bytes.error();
        return false;
      }
      if (!file.write(piece, problem)) return false;
      at += piece.size();
    }
    return true;
  });
}

}  // namespace tagset::print
