#include "tools/tagdata/headers.h"

#include <algorithm>
#include <map>

#include "format/blanks.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

std::string lower(std::string_view s) {
  std::string out = trim_blanks(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// `text` cut at each `separator`, the parts trimmed, empty ones left out.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t at = text.find(separator);
    const std::string part = trim_blanks(text.substr(0, at));
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

}  // namespace

int HeaderMap::column(std::string_view name) const {
  for (size_t i = 0; i < t_.columns.size(); ++i)
    if (t_.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

HeaderMap::HeaderMap(const Table& t, const CsvRow& header, bool strict, std::vector<Problem>* problems) : t_(t) {
  using W = What;
  struct Alias {
    std::string_view header;
    W what;
    int group;
  };
  // The address books' names for the same things; an address part belongs to one of
  // the addresses an export may hold (1: "Address 1 - ...", 2 home, 3 business, 4 other).
  static const Alias kAliases[] = {
      {"first name", W::kFirst, 0},
      {"given name", W::kFirst, 0},
      {"last name", W::kLast, 0},
      {"family name", W::kLast, 0},
      {"company", W::kCompany, 0},
      {"organization name", W::kCompany, 0},
      {"organization 1 - name", W::kCompany, 0},
      {"address 1 - street", W::kStreet, 1},
      {"address 1 - extended address", W::kExtended, 1},
      {"address 1 - po box", W::kPoBox, 1},
      {"address 1 - city", W::kCity, 1},
      {"address 1 - region", W::kRegion, 1},
      {"address 1 - postal code", W::kPostal, 1},
      {"home street", W::kStreet, 2},
      {"home street 2", W::kStreet2, 2},
      {"home street 3", W::kStreet3, 2},
      {"home city", W::kCity, 2},
      {"home state", W::kRegion, 2},
      {"home postal code", W::kPostal, 2},
      {"business street", W::kStreet, 3},
      {"business street 2", W::kStreet2, 3},
      {"business street 3", W::kStreet3, 3},
      {"business city", W::kCity, 3},
      {"business state", W::kRegion, 3},
      {"business postal code", W::kPostal, 3},
      {"other street", W::kStreet, 4},
      {"other street 2", W::kStreet2, 4},
      {"other street 3", W::kStreet3, 4},
      {"other city", W::kCity, 4},
      {"other state", W::kRegion, 4},
      {"other postal code", W::kPostal, 4},
      {"phone 1 - value", W::kPhone, 1},
      {"primary phone", W::kPhone, 2},
      {"home phone", W::kPhone, 3},
      {"business phone", W::kPhone, 4},
      {"mobile phone", W::kPhone, 5},
      {"labels", W::kLabels, 0},
      {"group membership", W::kLabels, 0},
      {"categories", W::kCategories, 0},
  };
  const bool has_phone = column("phone") >= 0, has_categories = column("cat1") >= 0;
  const bool has_address = column("address") >= 0;
  bool named = false;  // the header gives the required name one way or another
  std::map<std::string, bool> seen;
  for (size_t k = 0; k < header.fields.size(); ++k) {
    const std::string shown = trim_blanks(header.fields[k]);
    const std::string name = lower(shown);
    Source s;
    if (const int c = column(name); c >= 0) {
      s.what = W::kColumn;
      s.column = static_cast<size_t>(c);
      named = named || c == 0;
    } else {
      for (const Alias& a : kAliases) {
        if (a.header != name) continue;
        const bool fits = a.what == W::kPhone         ? has_phone
                          : a.what == W::kLabels      ? has_categories
                          : a.what == W::kCategories  ? has_categories
                                                      : has_address;
        if (!fits) break;
        s.what = a.what;
        // A phone's number is its rank, an address part's its address.
        (a.what == W::kPhone ? s.rank : s.group) = a.group;
        named = named || a.what == W::kFirst || a.what == W::kLast || a.what == W::kCompany;
        break;
      }
    }
    if (s.what == W::kNothing) {
      if (strict) {
        problems->push_back({header.line, shown, "not a column of " + std::string(t.word)});
      } else {
        left_out_.push_back(shown.empty() ? "(column " + std::to_string(k + 1) + ", no name)" : shown);
      }
    } else if (seen[name]) {
      problems->push_back({header.line, shown, "named twice"});
      s.what = W::kNothing;
    } else {
      seen[name] = true;
    }
    sources_.push_back(s);
  }
  if (!named && t.columns.front().required) {
    const bool people = t.which != Which::kCategories;
    problems->push_back({header.line, std::string(t.columns.front().name),
                         people ? "the header lacks this column (or First Name and Last Name, or Company)"
                                : "the header lacks this column"});
  }
  for (size_t i = 1; i < t.columns.size(); ++i) {
    if (!t.columns[i].required) continue;
    const bool there = std::any_of(sources_.begin(), sources_.end(),
                                   [&](const Source& s) { return s.what == W::kColumn && s.column == i; });
    if (!there) problems->push_back({header.line, std::string(t.columns[i].name), "the header lacks this column"});
  }
}

Entry HeaderMap::entry(const CsvRow& row) const {
  using W = What;
  Entry e = empty_entry(t_.columns.size(), row.line);
  constexpr int kGroups = 5;
  struct Address {
    std::string street, street2, street3, extended, po_box, city, region, postal;
    bool any = false;
  } groups[kGroups];
  std::string first, last, company;
  std::vector<std::pair<int, std::string>> phones;
  bool own_address = false;  // the table's own address columns hold something
  for (size_t k = 0; k < sources_.size() && k < row.fields.size(); ++k) {
    const Source& s = sources_[k];
    const std::string& v = row.fields[k];
    const bool empty = trim_blanks(v).empty();
    Address& g = groups[s.group];
    switch (s.what) {
      case W::kNothing:
        break;
      case W::kColumn: {
        e.values[s.column] = v;
        const std::string_view n = t_.columns[s.column].name;
        if (!empty && (n == "address" || n == "address1" || n == "city" || n == "state" || n == "zip"))
          own_address = true;
        break;
      }
      case W::kFirst: first = trim_blanks(v); break;
      case W::kLast: last = trim_blanks(v); break;
      case W::kCompany: company = trim_blanks(v); break;
      case W::kStreet: g.street = v; break;
      case W::kStreet2: g.street2 = v; break;
      case W::kStreet3: g.street3 = v; break;
      case W::kExtended: g.extended = v; break;
      case W::kPoBox: g.po_box = v; break;
      case W::kCity: g.city = v; break;
      case W::kRegion: g.region = v; break;
      case W::kPostal: g.postal = v; break;
      case W::kPhone:
        // An address book that keeps several numbers in one field separates them.
        if (!empty) phones.emplace_back(s.rank, split(v, " ::: ").front());
        break;
      case W::kLabels:
        for (std::string& name : split(v, " ::: ")) {
          if (name == "* myContacts") continue;  // every contact's own group
          if (name.rfind("* ", 0) == 0) name.erase(0, 2);
          e.category_names.push_back(name);
        }
        break;
      case W::kCategories:
        for (const std::string& part : split(v, ";"))
          for (std::string& name : split(part, ",")) e.category_names.push_back(name);
        break;
    }
    if (!empty && s.what != W::kColumn) g.any = true;
  }
  // A person's given and family names make "Last, First"; a firm keeps its name.
  if (!first.empty() || !last.empty()) {
    e.values[0] = last.empty() ? first : first.empty() ? last : last + ", " + first;
  } else if (trim_blanks(e.values[0]).empty()) {
    e.values[0] = company;
  }
  if (!own_address) {
    for (int gi = 1; gi < kGroups; ++gi) {
      const Address& g = groups[gi];
      if (!g.any) continue;
      auto [first_line, second_line] = address_lines({g.street, g.street2, g.street3, g.extended}, g.po_box);
      e.values[static_cast<size_t>(column("address"))] = first_line;
      e.values[static_cast<size_t>(column("address1"))] = second_line;
      e.values[static_cast<size_t>(column("city"))] = g.city;
      e.values[static_cast<size_t>(column("state"))] = g.region;
      e.values[static_cast<size_t>(column("zip"))] = g.postal;
      break;
    }
  }
  if (const int p = column("phone"); p >= 0 && trim_blanks(e.values[static_cast<size_t>(p)]).empty() && !phones.empty()) {
    std::stable_sort(phones.begin(), phones.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    e.values[static_cast<size_t>(p)] = phones.front().second;
  }
  return e;
}

}  // namespace tagset::tagdata
