#include "schema/same_person.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "format/blanks.h"
#include "format/capitals.h"
#include "platform/cp437.h"
#include "schema/label_lines.h"
#include "schema/postal_words.h"

namespace tagset::schema {

namespace {

// How each byte folds: a letter or digit in capitals, accents left off; kParts parts
// words, kVanishes vanishes inside one (dots, apostrophes); "#" and "&" are words of
// their own.
constexpr char kParts = 0, kVanishes = 1;

const std::array<char, 256>& folding() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char ascii = b >= 0x80 ? platform::cp437::to_ascii(static_cast<uint8_t>(b)) : static_cast<char>(b);
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ascii)));
      if (std::isalnum(static_cast<unsigned char>(c)))
        t[static_cast<size_t>(b)] = c;
      else if (c == '.' || c == '\'' || c == '`')
        t[static_cast<size_t>(b)] = kVanishes;
      else if (c == '#' || c == '&')
        t[static_cast<size_t>(b)] = c;
      else
        t[static_cast<size_t>(b)] = kParts;
    }
    return t;
  }();
  return table;
}

// Calls `f` with each word of `text` in capitals, accents left off: letters and digits
// make words, dots and apostrophes vanish inside them ("O'Brien" is "OBRIEN", "P.O."
// is "PO"), "&" is the word "AND", "#" a word of its own, anything else parts words.
template <class F>
void for_each_word(std::string_view text, F&& f) {
  const std::array<char, 256>& fold = folding();
  std::string word;
  for (char raw : text) {
    const char c = fold[static_cast<uint8_t>(raw)];
    if (c == kVanishes) continue;
    if (c != kParts && c != '#' && c != '&') {
      word.push_back(c);
      continue;
    }
    if (!word.empty()) f(std::string_view(word));
    word.clear();
    if (c == '#') f(std::string_view("#"));
    if (c == '&') f(std::string_view("AND"));
  }
  if (!word.empty()) f(std::string_view(word));
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  for_each_word(text, [&words](std::string_view w) { words.emplace_back(w); });
  return words;
}

// The words of `text` appended to `out`, a blank between two.
void append_words(std::string_view text, std::string* out) {
  for_each_word(text, [out](std::string_view w) {
    if (!out->empty()) out->push_back(' ');
    out->append(w);
  });
}

// The street lines in their postal words; a unit marker stands once ("Apt #3" is
// "# 3"), without a "No." after it.
std::string folded_street(std::string_view first, std::string_view second) {
  std::string out;
  bool after_marker = false;
  for (std::string_view line : {first, second})
    for_each_word(line, [&](std::string_view w) {
      const std::string_view p = postal_word(w);
      if (after_marker && (p == "#" || p == "NO" || p == "NUMBER")) return;
      if (!out.empty()) out.push_back(' ');
      out.append(p);
      after_marker = p == "#";
    });
  return out;
}

// Where the street is: the ZIP's first five digits (any other postal code whole),
// else the city and state.
std::string folded_place(const PersonText& p) {
  std::string zip;
  for_each_word(p.zip, [&zip](std::string_view w) { zip.append(w); });
  if (zip.size() >= 5 && std::all_of(zip.begin(), zip.begin() + 5, [](char c) { return c >= '0' && c <= '9'; }))
    return zip.substr(0, 5);
  if (!zip.empty()) return zip;
  std::string city, state;
  append_words(p.city, &city);
  append_words(p.state, &state);
  return city + " " + state;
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

// The other form a name may be stored in: "Smith, John Q." for "John Q. Smith" and
// back, "Doe, John, Jr." for "John Doe Jr."; "" for a name of one word, or a firm's
// that stands as it is.
std::string turned_name(std::string_view stored_name) {
  const std::string name = trim_blanks(stored_name);
  if (name.find(',') != std::string::npos) {
    const std::string turned = label_name(name);
    return turned == name ? "" : turned;
  }
  std::vector<std::string> words;
  for (size_t at = 0; at < name.size();) {
    const size_t end = std::min(name.find(' ', at), name.size());
    if (end > at) words.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  if (words.size() < 2) return "";
  std::string suffix;
  if (words.size() >= 3 && !generations(words_of(words.back())).empty()) {
    suffix = ", " + words.back();
    words.pop_back();
  }
  std::string given;
  for (size_t i = 0; i + 1 < words.size(); ++i) given += (i ? " " : "") + words[i];
  return words.back() + ", " + given + suffix;
}

}  // namespace

std::string folded_name(std::string_view stored_name) {
  std::string out;
  append_words(label_name(stored_name), &out);
  return out;
}

std::string address_key(const PersonText& p) {
  const std::string street = folded_street(p.address, p.address1);
  if (street.empty()) return "";
  return street + " | " + folded_place(p);
}

std::vector<std::string> name_forms(std::string_view stored_name) {
  const std::string name = trim_blanks(stored_name), folded = folded_name(name);
  std::vector<std::string> out;
  for (const std::string& form : {name, turned_name(name), folded, turned_name(folded)}) {
    if (form.empty()) continue;
    if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return capitals(o) == capitals(form); }))
      out.push_back(form);
  }
  return out;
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
