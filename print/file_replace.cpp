#include "print/file_replace.h"

#include "platform/link_target.h"
#include "platform/replacement_file.h"

namespace tagset::print {

bool replace_file(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target, problem;
  if (!platform::follow_links(path, &target, &problem)) {
    *error = "cannot follow " + path + ": " + problem;
    return false;
  }
  platform::ReplacementFile file;
  if (!file.open(target, &problem)) {
    *error = "cannot write in " + platform::folder_of(target) + ": " + problem;
    return false;
  }
  // A failure leaves no temporary file behind: it goes with `file`.
  if (!file.write(bytes, &problem) || !file.commit(&problem)) {
    *error = "cannot write " + target + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace tagset::print
