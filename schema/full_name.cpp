#include "schema/full_name.h"

#include <vector>

namespace tagset::schema {

namespace {

// Words in lower case that belong to the family name after them.
bool particle(std::string_view w) {
  for (std::string_view p : {"van", "von", "de", "da", "del", "della", "der", "den", "di", "du", "dos", "das", "do",
                             "la", "le", "ten", "ter", "zu", "zur", "vom", "St.", "bin", "ibn"})
    if (w == p) return true;
  return false;
}

// Words after the family name that go with it: "Smith Jr., John" prints "John Smith Jr.".
bool suffix(std::string_view w) {
  for (std::string_view s : {"Jr.", "Jr", "Sr.", "Sr", "II", "III", "IV", "Ph.D.", "PhD", "M.D.", "MD", "Esq.",
                             "Esq"})
    if (w == s) return true;
  return false;
}

std::string joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + words[i];
  return out;
}

}  // namespace

std::string family_first(std::string_view full) {
  std::vector<std::string> words;
  std::string word;
  for (char c : full) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  const std::string all = joined(words, 0, words.size());
  if (words.size() < 2 || all.find(',') != std::string::npos) return all;
  size_t end = words.size();
  while (end > 2 && suffix(words[end - 1])) --end;
  size_t family = end - 1;
  while (family > 1 && particle(words[family - 1])) --family;
  return joined(words, family, words.size()) + ", " + joined(words, 0, family);
}

}  // namespace tagset::schema
