#include "tools/tagdata/person_line.h"

#include <vector>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "platform/cp437.h"
#include "schema/label_lines.h"
#include "schema/field_widths.h"

namespace tagset::tagdata {

std::map<int, std::string> category_names(const schema::CategoryFile& cat) {
  std::map<int, std::string> out;
  files::SET(cat.file);
  for (;;) {
    files::NEXT(cat.file);
    if (error_code() != kErrNone) break;
    out[get_long(cat.cat_no)] = platform::cp437::to_utf8(trim_blanks(get_text(cat.category)));
  }
  return out;
}

bool open_people(Io& io, const Files& f, std::map<int, std::string>* categories) {
  if (uint16_t e = open_shared(f.names.file, false)) {
    io.err << "tagdata: NAMES.DAT: " << error_text(e) << "\n";
    return false;
  }
  if (open_shared(f.cat.file, false) == kErrNone) *categories = category_names(f.cat);
  return true;
}

std::string categories_text(const std::vector<int>& numbers, const std::map<int, std::string>& categories) {
  std::string out;
  for (int no : numbers) {
    if (no == 0) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(no);
    if (const auto it = categories.find(no); it != categories.end()) out += " " + it->second;
  }
  return out.empty() ? "no category" : out;
}

std::string person_line(const schema::NamesFile& n, const std::map<int, std::string>& categories) {
  auto text = [](Operand field) { return platform::cp437::to_utf8(trim_blanks(get_text(field))); };
  std::string street = text(n.address);
  if (const std::string second = text(n.address1); !second.empty())
    street += street.empty() ? second : ", " + second;
  std::vector<int> numbers;
  for (Operand c : n.cat) numbers.push_back(get_long(c));
  const std::string place = platform::cp437::to_utf8(
      schema::city_line(get_text(n.city), get_text(n.state), get_text(n.zip), 255));
  return text(n.name) + " | " + street + " | " + place + " | " + categories_text(numbers, categories);
}

}  // namespace tagset::tagdata
