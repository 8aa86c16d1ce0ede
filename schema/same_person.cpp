#include "schema/same_person.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/cp437.h"
#include "schema/label_lines.h"
#include "schema/postal_words.h"

namespace tagset::schema {

namespace {

char upper_ascii(uint8_t b) {
  const char c = b >= 0x80 ? platform::cp437::to_ascii(b) : static_cast<char>(b);
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The words of `text` in capitals, accents left off: letters and digits make words,
// dots and apostrophes vanish inside them ("O'Brien" is "OBRIEN", "P.O." is "PO"), "&"
// is the word "AND", "#" a word of its own, anything else parts words.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (char raw : text) {
    const char c = upper_ascii(static_cast<uint8_t>(raw));
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word.push_back(c);
    } else if (c == '.' || c == '\'' || c == '`') {
      continue;
    } else {
      end_word();
      if (c == '#') words.emplace_back("#");
      if (c == '&') words.emplace_back("AND");
    }
  }
  end_word();
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out.push_back(' ');
    out += w;
  }
  return out;
}

// The street lines in their postal words; a unit marker stands once ("Apt #3" is
// "# 3"), without a "No." after it.
std::string folded_street(std::string_view first, std::string_view second) {
  std::vector<std::string> words;
  for (std::string_view line : {first, second})
    for (const std::string& w : words_of(line)) {
      const std::string_view p = postal_word(w);
      const bool after_marker = !words.empty() && words.back() == "#";
      if (after_marker && (p == "#" || p == "NO" || p == "NUMBER")) continue;
      words.emplace_back(p);
    }
  return joined(words);
}

// Where the street is: the ZIP's first five digits (any other postal code whole),
// else the city and state.
std::string folded_place(const PersonText& p) {
  std::string zip;
  for (const std::string& w : words_of(p.zip)) zip += w;
  if (zip.size() >= 5 && std::all_of(zip.begin(), zip.begin() + 5, [](char c) { return c >= '0' && c <= '9'; }))
    return zip.substr(0, 5);
  if (!zip.empty()) return zip;
  return joined(words_of(p.city)) + " " + joined(words_of(p.state));
}

// Optimal string alignment distance, as far as it is at most 1 (2 means more).
int edits_up_to_one(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return 2;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return static_cast<int>(b.size() - a.size());
  if (a.size() == b.size()) {
    if (a.substr(i + 1) == b.substr(i + 1)) return 1;  // one changed
    if (i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2))
      return 1;  // two side by side swapped
    return 2;
  }
  return a.substr(i) == b.substr(i + 1) ? 1 : 2;  // one left out
}

bool initial_of(const std::string& a, const std::string& b) {
  return a.size() == 1 && b.size() > 1 && b[0] == a[0];
}

// Word by word the same or one the other's initial, at least once an initial.
bool initials_agree(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  bool initial = false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!initial_of(a[i], b[i]) && !initial_of(b[i], a[i])) return false;
    initial = true;
  }
  return initial;
}

// The same once single letters (middle initials) are left out of both.
bool same_without_initials(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  auto without = [](std::vector<std::string> w) {
    w.erase(std::remove_if(w.begin(), w.end(), [](const std::string& s) { return s.size() == 1; }), w.end());
    return w;
  };
  const std::vector<std::string> x = without(a), y = without(b);
  return !x.empty() && x == y;
}

// The words that tell a father from a son: names that differ in them are two people,
// however close the rest.
std::vector<std::string> generations(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words)
    if (w == "JR" || w == "SR" || w == "II" || w == "III" || w == "IV" || w == "2ND" || w == "3RD") out.push_back(w);
  return out;
}

}  // namespace

std::string folded_name(std::string_view stored_name) { return joined(words_of(label_name(stored_name))); }

std::string address_key(const PersonText& p) {
  const std::string street = folded_street(p.address, p.address1);
  if (street.empty()) return "";
  return street + " | " + folded_place(p);
}

PersonKey person_key(const PersonText& p) { return {folded_name(p.name), address_key(p)}; }

bool names_close(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a == b) return false;
  std::vector<std::string> x = words_of(a), y = words_of(b);
  if (generations(x) != generations(y)) return false;
  if (edits_up_to_one(a, b) <= 1) return true;
  if (initials_agree(x, y) || same_without_initials(x, y)) return true;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

Likeness likeness(const PersonKey& a, const PersonKey& b) {
  if (a.address.empty() || a.address != b.address || a.name.empty() || b.name.empty()) return Likeness::kDifferent;
  if (a.name == b.name) return Likeness::kSame;
  return names_close(a.name, b.name) ? Likeness::kPossible : Likeness::kDifferent;
}

}  // namespace tagset::schema
