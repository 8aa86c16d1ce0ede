#include "tools/tagdata/rows.h"

#include <algorithm>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "platform/cp437.h"
#include "schema/address_lines.h"
#include "schema/category_numbers.h"
#include "schema/code_page_text.h"
#include "schema/countries.h"
#include "schema/field_widths.h"
#include "schema/state_codes.h"
#include "schema/typed_name.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

namespace cp = platform::cp437;

constexpr const char* kNotUtf8 =
    "not valid UTF-8; a file saved as Windows-1252 or Latin-1 imports with --encoding cp1252 or --encoding latin1";

std::string where(int line) { return line == 0 ? "in the file" : "on line " + std::to_string(line); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Text with a letter in it: a category's name where its number belongs.
bool looks_like_a_name(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  });
}

// "☃ (U+2603), ★ (U+2605)".
std::string listed(const std::vector<char32_t>& characters) {
  std::string out;
  for (char32_t c : characters) {
    if (!out.empty()) out += ", ";
    cp::append_utf8(c, &out);
    out += " (" + schema::code_point_name(c) + ")";
  }
  return out;
}

bool blank(const std::string& s) { return trim_white_space(s).empty(); }

// `utf8` as a field holds it, or false with `why`. A text written in plainer characters
// adds its before and after to `changes` (with `strict` it is refused instead).
bool to_field(std::string_view utf8, std::string_view column, bool strict, std::string* out, std::string* why,
              std::vector<std::string>* changes) {
  const schema::CodePageText t = schema::to_code_page(utf8);
  if (t.broken) {
    *why = kNotUtf8;
    return false;
  }
  if (t.line_break) {
    *why = "a line break cannot be stored in a field";
    return false;
  }
  *out = t.text;
  if (!t.changed && t.missing.empty()) return true;
  const std::string before = trim_white_space(utf8), after = trim_white_space(cp::to_utf8(t.text));
  std::string left_out;
  if (!t.missing.empty())
    left_out = (t.missing.size() == 1 ? " (" : " (the characters ") + listed(t.missing) +
               (t.missing.size() == 1 ? " has no code page 437 form)" : " have no code page 437 form)");
  if (strict) {
    *why = quoted(before) + " has characters that code page 437 lacks" + left_out + "; without --strict it would be " +
           quoted(after);
    return false;
  }
  changes->push_back(std::string(column) + " " + quoted(before) + " as " + quoted(after) + left_out);
  return true;
}

}  // namespace

int RowChecker::column(std::string_view name) const {
  for (size_t i = 0; i < t_.columns.size(); ++i)
    if (t_.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

// The problem of a category column that holds `shown` (as the file has it), a name: the
// number that category has when `name` (upper case, code page 437) is a category's.
std::string RowChecker::name_for_number(const std::string& shown, const std::string& name) const {
  std::string m = "wants a category number (" + std::to_string(schema::kLowestCategory) + " to " +
                  std::to_string(schema::kHighestCategory) + "), not a name";
  if (name.empty()) return m;
  if (auto it = cats_.by_name.find(name); it != cats_.by_name.end())
    return m + ": " + shown + " is category " + std::to_string(it->second);
  return m + ": no category is named " + shown;
}

Categories read_categories(const schema::CategoryFile& cat) {
  Categories c;
  files::SET(cat.file);
  for (;;) {
    files::NEXT(cat.file);
    if (error_code() != kErrNone) break;
    const std::string name = upper_ascii(trim_blanks(get_text(cat.category)));
    c.numbers[get_long(cat.cat_no)] = 0;
    c.names[name] = 0;
    c.by_name[name] = get_long(cat.cat_no);
  }
  return c;
}

Verdict RowChecker::check(const Entry& e, Prepared* p, std::vector<Problem>* problems, std::vector<Problem>* notes) {
  if (!e.problems.empty()) {
    problems->insert(problems->end(), e.problems.begin(), e.problems.end());
    return Verdict::kBad;
  }
  const std::string who = trim_white_space(e.values[0]);
  if (e.from_address_book && t_.which != Which::kCategories) {
    // A label needs a name and an address: a person without either is no record here.
    const int a = column("address"), a1 = column("address1"), city = column("city"), zip = column("zip");
    if (who.empty()) {
      notes->push_back({e.line, o_.kind, "the " + o_.kind + " has no name; skipped"});
      return Verdict::kSkipped;
    }
    if (blank(e.values[a]) && blank(e.values[a1]) && blank(e.values[city]) && blank(e.values[zip])) {
      notes->push_back({e.line, o_.kind, who + " has no address; skipped"});
      return Verdict::kSkipped;
    }
  }
  const size_t before = problems->size();
  std::vector<Problem> told;          // notes of this entry, told when it goes in
  std::vector<std::string> changes;   // text written plainer
  p->line = e.line;
  p->text.assign(t_.columns.size(), "");
  p->number.assign(t_.columns.size(), 0);
  for (size_t i = 0; i < t_.columns.size(); ++i) {
    const Column& c = t_.columns[i];
    auto fail = [&](std::string m) { problems->push_back({e.lines[i], std::string(c.name), std::move(m)}); };
    std::string text, why;
    if (c.kind == ColumnKind::kPhone) {
      // A number that cannot be stored leaves the phone empty; the person comes in.
      std::string digits;
      if (!phone_digits(e.values[i], &digits, &why)) {
        if (o_.strict) {
          fail(why);
        } else {
          told.push_back({e.lines[i], "phone", quoted(trim_blanks(e.values[i])) + " of " + who + " left out: " + why});
        }
      } else {
        p->number[i] = digits.empty() ? 0 : std::stoll(digits);
      }
      continue;
    }
    if (!to_field(e.values[i], c.name, o_.strict, &text, &why, &changes)) {
      fail(why);
      continue;
    }
    switch (c.kind) {
      case ColumnKind::kText: {
        // As the forms take them: left-justified, the name of a person with the blank
        // after its comma.
        text = trim_blanks(text);
        if (i == 0 && t_.which == Which::kNames)
          text = trim_trailing_blanks(schema::normalised_name(text, text.size() + 1));
        if (t_.which == Which::kCategories) text = upper_ascii(text);
        p->text[i] = text;
        break;
      }
      case ColumnKind::kPhone:
        break;
      case ColumnKind::kCategoryRef:
      case ColumnKind::kCategoryNumber: {
        const std::string digits = trim_blanks(text);
        const bool ref = c.kind == ColumnKind::kCategoryRef;
        if (digits.empty() && ref) break;
        const int lowest = ref ? 0 : schema::kLowestCategory;
        const int n = all_digits(digits) && digits.size() <= 3 ? std::stoi(digits) : -1;
        if (n < 0 && looks_like_a_name(digits)) {
          fail(name_for_number(trim_blanks(e.values[i]), ref ? upper_ascii(digits) : std::string()));
        } else if (n < lowest || n > schema::kHighestCategory) {
          fail("a category number is " + std::to_string(lowest) + " to " + std::to_string(schema::kHighestCategory));
        } else if (ref && n != 0 && !cats_.numbers.count(n)) {
          fail("there is no category " + std::to_string(n));
        } else {
          p->number[i] = n;
        }
        break;
      }
    }
  }
  if (t_.which != Which::kCategories && problems->size() == before) place_address(e, p, problems, &told);
  for (size_t i = 0; i < t_.columns.size() && problems->size() == before; ++i) {
    const Column& c = t_.columns[i];
    if (c.kind == ColumnKind::kText && p->text[i].size() > c.width)
      problems->push_back({e.lines[i], std::string(c.name),
                           "too long: " + std::to_string(p->text[i].size()) + " characters, at most " +
                               std::to_string(c.width)});
  }
  std::vector<int> pending;  // new categories this entry names
  if (!e.category_names.empty()) add_named_categories(e, p, &pending, problems, &told, &changes);
  if (t_.which == Which::kCategories && problems->size() == before) check_category(p, problems);
  if (problems->size() != before) return Verdict::kBad;
  for (int k : pending) new_[static_cast<size_t>(k)].used = true;
  if (!changes.empty()) {
    ++rewritten_;
    std::string m = (who.empty() ? "the " + o_.kind : who) + ": written in the characters a label prints: ";
    for (size_t k = 0; k < changes.size(); ++k) m += (k ? "; " : "") + changes[k];
    notes->push_back({e.line, o_.kind, m});
  }
  notes->insert(notes->end(), e.notes.begin(), e.notes.end());
  notes->insert(notes->end(), told.begin(), told.end());
  return Verdict::kGood;
}

// The record rules of a person's address: the state as its two-letter code, the first
// line cut at a comma when it is too long and the second is free, the country of a
// letter abroad on the last free line.
void RowChecker::place_address(const Entry& e, Prepared* p, std::vector<Problem>* problems,
                               std::vector<Problem>* notes) {
  const auto a = static_cast<size_t>(column("address")), a1 = static_cast<size_t>(column("address1"));
  const auto st = static_cast<size_t>(column("state"));
  std::string& first = p->text[a];
  std::string& second = p->text[a1];
  schema::move_address_up(first, second);
  if (first.size() > schema::kAddressWidth && second.empty()) {
    const size_t cut = first.rfind(", ", schema::kAddressWidth);
    if (cut != std::string::npos && cut > 0 && first.size() - cut - 2 <= schema::kAddressWidth) {
      second = first.substr(cut + 2);
      first.resize(cut);
    }
  }

  // The address's country: the one it names, else the one the list is for.
  std::string country = o_.home_country, line;
  const std::string written = trim_white_space(e.country);
  if (!written.empty()) {
    country = schema::find_country(written);
    if (country.empty()) {
      line = schema::in_capitals(written, o_.language);
      notes->push_back({e.country_line, "country", quoted(written) + " is no country the import knows: written on the "
                                                   "address as it stands"});
    } else if (country != o_.home_country) {
      line = schema::country_line(country, o_.language);
    }
  }
  const bool north_america = country == "US" || country == "CA" || country.empty();

  // The state: a written-out name becomes its code; a region of another country that
  // the field cannot hold is left out (letters abroad do without it).
  std::string& state = p->text[st];
  if (!state.empty()) {
    const schema::Region* r = schema::find_region(cp::to_utf8(state));
    if (r != nullptr && north_america) {
      state = std::string(r->code);
    } else if (state.size() > schema::kStateWidth) {
      const std::string shown = quoted(cp::to_utf8(state));
      const std::string why = north_america ? "is no state or province (its two-letter code or its name)"
                                            : "left out: the field holds two letters";
      if (o_.strict) {
        problems->push_back({e.lines[st], "state", shown + " " + why});
        return;
      }
      notes->push_back({e.lines[st], "state", shown + " of " + trim_white_space(e.values[0]) + " " +
                                                  (north_america ? why + "; left out" : why)});
      state.clear();
    }
  }

  if (line.empty()) return;
  std::string upper;
  std::vector<std::string> ignored;
  std::string why;
  if (!to_field(line, "country", false, &upper, &why, &ignored)) return;
  if (upper.size() > schema::kAddressWidth) upper.resize(schema::kAddressWidth);
  if (second.empty()) {
    second = upper;
  } else if (first.size() + 2 + second.size() <= schema::kAddressWidth) {
    first += ", " + second;  // both street lines on one, to make room
    second = upper;
  } else {
    problems->push_back({e.country_line, "country", "no address line is free for the country " +
                                                        quoted(cp::to_utf8(upper)) + ": both hold the street"});
    return;
  }
  schema::move_address_up(first, second);
}

void RowChecker::add_named_categories(const Entry& e, Prepared* p, std::vector<int>* pending,
                                      std::vector<Problem>* problems, std::vector<Problem>* notes,
                                      std::vector<std::string>* changes) {
  // The category columns in table order; the named categories fill the ones left empty.
  std::vector<size_t> free_slots;
  std::vector<int64_t> chosen;
  for (size_t i = 0; i < t_.columns.size(); ++i) {
    if (t_.columns[i].kind != ColumnKind::kCategoryRef) continue;
    if (p->number[i] == 0) {
      free_slots.push_back(i);
    } else {
      chosen.push_back(p->number[i]);
    }
  }
  std::string left_out, too_long;
  for (const std::string& raw : e.category_names) {
    std::string name, why;
    if (!to_field(trim_blanks(raw), "category", o_.strict, &name, &why, changes)) {
      problems->push_back({e.category_line, "categories", raw + ": " + why});
      continue;
    }
    name = upper_ascii(trim_blanks(name));
    if (name.empty()) continue;
    int64_t number = 0;
    int made = -1;
    if (auto it = cats_.by_name.find(name); it != cats_.by_name.end()) {
      number = it->second;
    } else if (!o_.create_categories) {
      ++unknown_[name];
      continue;
    } else {
      auto known = std::find_if(new_.begin(), new_.end(), [&](const NewCategory& c) { return c.name == name; });
      if (known == new_.end()) {
        if (name.size() > schema::kCategoryNameWidth) {
          const std::string m = "the category name " + raw + " is too long: " + std::to_string(name.size()) +
                                " characters, at most " + std::to_string(schema::kCategoryNameWidth);
          if (o_.strict) {
            problems->push_back({e.category_line, "categories", m});
          } else {
            too_long += (too_long.empty() ? "" : ", ") + raw;
          }
          continue;
        }
        new_.push_back({name, e.category_line});
        known = new_.end() - 1;
      }
      made = static_cast<int>(known - new_.begin());
      number = -1 - made;
    }
    if (std::find(chosen.begin(), chosen.end(), number) != chosen.end()) continue;
    if (free_slots.empty()) {
      left_out += (left_out.empty() ? "" : ", ") + raw;
      continue;
    }
    chosen.push_back(number);
    p->number[free_slots.front()] = number;
    free_slots.erase(free_slots.begin());
    if (made >= 0) pending->push_back(made);
  }
  if (!too_long.empty())
    notes->push_back({e.category_line, "categories",
                      "a category name has at most " + std::to_string(schema::kCategoryNameWidth) +
                          " characters; left out: " + too_long});
  if (!left_out.empty())
    notes->push_back({e.category_line, "categories",
                      "a person belongs to at most " + std::to_string(schema::kCategoriesPerPerson) +
                          " categories; left out: " + left_out});
}

void RowChecker::check_new_categories(std::vector<Problem>* problems) const {
  const size_t free_numbers = static_cast<size_t>(schema::kHighestCategory) - cats_.numbers.size();
  size_t needed = 0;
  for (const NewCategory& c : new_) {
    if (!c.used) continue;
    if (++needed > free_numbers)
      problems->push_back({c.line, "categories",
                           "no category number is free for " + cp::to_utf8(c.name) + ": all " +
                               std::to_string(schema::kHighestCategory) + " are taken"});
  }
}

void RowChecker::check_category(Prepared* p, std::vector<Problem>* problems) {
  const int n = static_cast<int>(p->number[0]);
  const std::string& name = p->text[1];
  const size_t before = problems->size();
  if (auto it = cats_.numbers.find(n); it != cats_.numbers.end()) {
    problems->push_back({p->line, "number", "category " + std::to_string(n) + " already exists " + where(it->second)});
  }
  if (name.empty()) {
    problems->push_back({p->line, "name", "a category needs a name"});
  } else if (auto it = cats_.names.find(name); it != cats_.names.end()) {
    problems->push_back({p->line, "name", "the name " + cp::to_utf8(name) + " is already used " + where(it->second)});
  }
  // Later rows are checked against this one only when it goes in.
  if (problems->size() == before) {
    cats_.numbers[n] = p->line;
    cats_.names[name] = p->line;
    cats_.by_name[name] = n;
  }
}

}  // namespace tagset::tagdata
