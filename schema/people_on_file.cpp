#include "schema/people_on_file.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "format/capitals.h"

namespace tagset::schema {

namespace {

// The surname and the first given name of a stored name: "Smith, John Q." and "John
// Q. Smith" alike.
std::pair<std::string, std::string> name_parts(std::string_view stored_name) {
  const std::string name = trim_blanks(stored_name);
  const size_t comma = name.find(',');
  if (comma != std::string::npos) {
    const std::string rest = trim_blanks(name.substr(comma + 1));
    return {trim_blanks(name.substr(0, comma)), rest.substr(0, rest.find_first_of(" ,"))};
  }
  const size_t last = name.find_last_of(' ');
  return {name.substr(last == std::string::npos ? 0 : last + 1), name.substr(0, name.find(' '))};
}

// The beginnings of stored names to look up: two letters of the surname and of the
// first given name, as typed and folded, and each one's initial as it is stored alone
// ("J." or "J ").
std::vector<std::string> beginnings(std::string_view stored_name) {
  const auto [surname, given] = name_parts(stored_name);
  std::set<std::string> out;
  for (const std::string& part : {capitals(surname), capitals(given), folded_name(surname), folded_name(given)}) {
    if (part.empty()) continue;
    out.insert(part.substr(0, 2));
    out.insert(part.substr(0, 1) + ".");
    out.insert(part.substr(0, 1) + " ");
  }
  return {out.begin(), out.end()};
}

}  // namespace

PersonText person_in_buffer(const NamesFile& n, std::vector<std::string>& s) {
  s = {get_text(n.name), get_text(n.address), get_text(n.address1),
       get_text(n.city), get_text(n.state),   get_text(n.zip)};
  return {s[0], s[1], s[2], s[3], s[4], s[5]};
}

PersonText person_in_record(const NamesFile& n, const uint8_t* data) {
  const uint8_t* record = rt().resolve(n.record, Access::kRead).data;
  std::string_view fields[6];
  const Operand of[6] = {n.name, n.address, n.address1, n.city, n.state, n.zip};
  for (size_t i = 0; i < 6; ++i) {
    const Ref f = rt().resolve(of[i], Access::kRead);
    fields[i] = std::string_view(reinterpret_cast<const char*>(data + (f.data - record)), f.size);
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

std::vector<OnFile> people_like(const NamesFile& n, const PersonText& p, int32_t except) {
  const PersonKey wanted = person_key(p);
  std::vector<OnFile> found;
  if (wanted.address.empty() || wanted.name.empty()) return found;
  const std::string kept = get_text(n.record);
  std::set<int32_t> seen;
  for (const std::string& start : beginnings(p.name)) {
    clear(n.record);
    put(n.name, start);
    files::SET(n.name_key, n.name_key);
    while (again()) {
      if (when(files::IS_EOF(n.file))) break;
      files::NEXT(n.file);
      if (when(error_code() != kErrNone)) break;
      const std::string name = get_text(n.name);
      if (when(capitals(name.substr(0, start.size())) != start)) break;
      const int32_t at = files::POINTER(n.file);
      if (when(at == except || !seen.insert(at).second)) continue;
      std::vector<std::string> storage;
      const Likeness l = likeness(wanted, person_key(person_in_buffer(n, storage)));
      if (when(l != Likeness::kDifferent))
        found.push_back({at, l, trim_trailing_blanks(name), trim_trailing_blanks(get_text(n.address))});
    }
  }
  put(n.record, kept);
  std::stable_sort(found.begin(), found.end(), [](const OnFile& a, const OnFile& b) {
    if (a.likeness != b.likeness) return a.likeness == Likeness::kSame;
    return capitals(a.name) < capitals(b.name);
  });
  return found;
}

}  // namespace tagset::schema
