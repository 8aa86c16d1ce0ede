// File names: the DOS 8.3 rule for declared names, the reserved extensions, and the
// names of key files beside their data file (base-36 key numbers).
#include <algorithm>
#include <cctype>
#include "core/runtime.h"
#include "files/internal.h"
#include "format/blanks.h"
#include "format/error_codes.h"

namespace tagset::files {

namespace {
bool valid_dos_name(const std::string& name) {
  static const std::string bad = "\"*+,/:;<=>?[\\]| ";
  if (name.empty()) return false;
  const size_t dot = name.find('.');
  if (name.find('.', dot == std::string::npos ? name.size() : dot + 1) != std::string::npos) return false;
  const size_t base = dot == std::string::npos ? name.size() : dot;
  const size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return bad.find(c) != std::string::npos || static_cast<unsigned char>(c) < 32; });
}
}  // namespace

std::string with_extension(const std::string& path, std::string_view ext) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + "." + std::string(ext);
}

uint16_t build_file_name(FileControl& fc, std::string* out) {
  std::string name = trim_trailing_blanks(get_text(fc.name_id));
  const size_t slash = name.rfind('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string::npos) {
    name += ".DAT";
    last += ".DAT";
  }
  if (!valid_dos_name(last)) return kErrInvalidFilename;
  std::string ext = last.substr(last.find('.') + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool reserved = ext == "MEM" || ext == "M00" || ext == "LOG" || ext == "T00" || ext == "JNL" ||
                        (ext.size() == 3 && (ext[0] == 'K' || ext[0] == 'I') &&
                         std::isdigit(static_cast<unsigned char>(ext[1])) && ext[2] >= '1' && ext[2] <= '9');
  if (reserved) return kErrInvalidFileExtension;
  *out = fs().full_path(name);
  return kErrNone;
}

std::string key_file_name(const std::string& data_path, const KeyControl& k) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const char kind = k.is_index() ? 'I' : 'K';
  const std::string ext = {kind, digits[(k.number / 36) % 36], digits[k.number % 36]};
  return with_extension(data_path, ext);
}

}  // namespace tagset::files
