#include "tools/tagdata/rows.h"

#include <algorithm>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "platform/cp437.h"
#include "schema/address_lines.h"
#include "schema/category_numbers.h"
#include "schema/field_widths.h"
#include "schema/typed_name.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

std::string where(int line) { return line == 0 ? "in the file" : "on line " + std::to_string(line); }

// Text with a letter in it: a category's name where its number belongs.
bool looks_like_a_name(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  });
}

}  // namespace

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

bool RowChecker::check(const Entry& e, Prepared* p, std::vector<Problem>* problems, std::vector<Problem>* notes) {
  const size_t before = problems->size();
  p->line = e.line;
  p->text.assign(t_.columns.size(), "");
  p->number.assign(t_.columns.size(), 0);
  for (size_t i = 0; i < t_.columns.size(); ++i) {
    const Column& c = t_.columns[i];
    auto fail = [&](std::string m) { problems->push_back({e.lines[i], std::string(c.name), std::move(m)}); };
    std::string text, why;
    if (!utf8_to_cp437(e.values[i], &text, &why)) {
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
        if (text.size() > c.width) {
          fail("too long: " + std::to_string(text.size()) + " characters, at most " + std::to_string(c.width));
        }
        p->text[i] = text;
        break;
      }
      case ColumnKind::kPhone: {
        std::string digits;
        if (!phone_digits(text, &digits, &why)) {
          fail(why);
        } else {
          p->number[i] = digits.empty() ? 0 : std::stoll(digits);
        }
        break;
      }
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
  std::vector<int> pending;  // new categories this entry names
  if (!e.category_names.empty()) add_named_categories(e, p, &pending, problems, notes);
  if (t_.which == Which::kCategories && problems->size() == before) check_category(p, problems);
  if (t_.which != Which::kCategories) schema::move_address_up(p->text[1], p->text[2]);
  const bool good = problems->size() == before;
  if (good)
    for (int k : pending) new_[static_cast<size_t>(k)].used = true;
  return good;
}

void RowChecker::add_named_categories(const Entry& e, Prepared* p, std::vector<int>* pending,
                                      std::vector<Problem>* problems, std::vector<Problem>* notes) {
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
  std::string left_out;
  for (const std::string& raw : e.category_names) {
    std::string name, why;
    if (!utf8_to_cp437(trim_blanks(raw), &name, &why)) {
      problems->push_back({e.category_line, "categories", raw + ": " + why});
      continue;
    }
    name = upper_ascii(name);
    if (name.empty()) continue;
    int64_t number = 0;
    int made = -1;
    if (auto it = cats_.by_name.find(name); it != cats_.by_name.end()) {
      number = it->second;
    } else if (!create_) {
      ++unknown_[name];
      continue;
    } else {
      auto known = std::find_if(new_.begin(), new_.end(), [&](const NewCategory& c) { return c.name == name; });
      if (known == new_.end()) {
        if (name.size() > schema::kCategoryNameWidth) {
          problems->push_back({e.category_line, "categories",
                               "the category name " + raw + " is too long: " + std::to_string(name.size()) +
                                   " characters, at most " + std::to_string(schema::kCategoryNameWidth)});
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
                           "no category number is free for " + platform::cp437::to_utf8(c.name) + ": all " +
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
    problems->push_back(
        {p->line, "name", "the name " + platform::cp437::to_utf8(name) + " is already used " + where(it->second)});
  }
  // Later rows are checked against this one only when it goes in.
  if (problems->size() == before) {
    cats_.numbers[n] = p->line;
    cats_.names[name] = p->line;
    cats_.by_name[name] = n;
  }
}

}  // namespace tagset::tagdata
