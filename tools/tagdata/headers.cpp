#include "tools/tagdata/headers.h"

#include <algorithm>
#include <map>
#include <set>

#include "format/blanks.h"
#include "schema/full_name.h"
#include "schema/match_key.h"
#include "tools/tagdata/formatted_address.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

using M = Meaning;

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

bool address_part(M m) {
  switch (m) {
    case M::kStreet:
    case M::kStreet2:
    case M::kStreet3:
    case M::kHouseNumber:
    case M::kExtended:
    case M::kPoBox:
    case M::kCity:
    case M::kRegion:
    case M::kPostal:
    case M::kCountry:
    case M::kFormatted:
      return true;
    default:
      return false;
  }
}

bool blank(const std::string& s) { return trim_white_space(s).empty(); }

bool name_part(M m) { return m == M::kFirst || m == M::kLast || m == M::kFull || m == M::kCompany; }

// The groups every contact has in a webmail export, which are no categories of ours.
bool everyones_group(std::string_view name) {
  const std::string key = schema::match_key(name);
  return key == "mycontacts" || key == "starred" || key == "starredinandroid";
}

// The address part that the table's own column `name` holds.
M own_address_part(std::string_view name) {
  if (name == "address") return M::kStreet;
  if (name == "address1") return M::kStreet2;
  if (name == "city") return M::kCity;
  if (name == "state") return M::kRegion;
  if (name == "zip") return M::kPostal;
  return M::kNothing;
}

}  // namespace

int HeaderMap::column(std::string_view name) const {
  for (size_t i = 0; i < t_.columns.size(); ++i)
    if (t_.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

HeaderMap::HeaderMap(const Table& t, const CsvRow& header, bool strict, bool skip_bad, std::vector<Problem>* problems)
    : t_(t) {
  const bool has_phone = column("phone") >= 0, has_categories = column("cat1") >= 0;
  const bool has_address = column("address") >= 0;
  std::set<std::string> names;  // of the header, lower case
  for (const std::string& f : header.fields) names.insert(lower(f));
  // "Address1, Address2" in a sheet are the two lines, not our second line alone.
  const bool numbered_lines = !names.count("address") && names.count("address2");
  bool named = false;        // the header gives the required name one way or another
  bool from_export = false;  // a name or address column is named as an export names it
  std::map<std::string, bool> seen;
  std::map<std::pair<int, M>, bool> taken;  // address parts given, by address
  int last_group = 0;                       // the address of the last address column
  std::vector<Lost> unknown;                // unknown columns that look like address parts
  for (size_t k = 0; k < header.fields.size(); ++k) {
    const std::string shown = trim_blanks(header.fields[k]);
    const std::string name = lower(shown);
    Source s;
    const ColumnMeaning* m = nullptr;
    if (const int c = column(name); c >= 0 && !(numbered_lines && name == "address1")) {
      if (has_address && own_address_part(name) != M::kNothing) {
        s.meaning = own_address_part(name);
        s.group = kFirstPlainAddress;
      } else {
        s.own = true;
        s.column = static_cast<size_t>(c);
        named = named || c == 0;
      }
    } else if ((m = column_meaning(shown)) != nullptr) {
      const bool fits = m->meaning == M::kPhone                                         ? has_phone
                        : m->meaning == M::kLabels || m->meaning == M::kCategories       ? has_categories
                        : name_part(m->meaning)                                          ? t.which != Which::kCategories
                        : address_part(m->meaning)                                       ? has_address
                                                                                         : true;
      if (fits) {
        s.meaning = m->meaning;
        s.group = m->group;
        s.rank = m->rank;
        named = named || name_part(m->meaning);
        // Names and addresses as an export writes them make it an address book; a
        // phone or categories column beside the table's own does not.
        from_export = from_export || name_part(m->meaning) || address_part(m->meaning);
      }
    }
    const std::string key = s.own ? name : name_part(s.meaning) ? schema::match_key(shown) : "";
    if (address_part(s.meaning)) {
      int g = s.group;
      // A sheet's plain "City" after "Home Street" is the home city; a second plain
      // "City" starts a second address.
      if (g == kFirstPlainAddress) {
        if (last_group >= kFirstNumberedAddress && !taken[{last_group, s.meaning}]) {
          g = last_group;
        } else {
          while (g < kFirstPlainAddress + kPlainAddresses - 1 && taken[{g, s.meaning}]) ++g;
        }
      }
      if (taken[{g, s.meaning}]) {
        problems->push_back({header.line, shown, "named twice"});
        s.meaning = M::kNothing;
      } else {
        taken[{g, s.meaning}] = true;
        s.group = g;
        last_group = g;
      }
    } else if (!key.empty() && seen[key]) {
      problems->push_back({header.line, shown, "named twice"});
      s = Source{};
    } else if (!key.empty()) {
      seen[key] = true;
    } else if (s.meaning == M::kNothing) {
      if (strict) {
        problems->push_back({header.line, shown, "not a column of " + std::string(t.word)});
      } else {
        left_out_.push_back(shown.empty() ? "(column " + std::to_string(k + 1) + ", no name)" : shown);
      }
      if (m == nullptr && has_address) {
        if (const std::string_view part = address_part_named(shown); !part.empty())
          unknown.push_back({k, shown, std::string(part)});
      }
    }
    sources_.push_back(s);
  }
  address_book_ = from_export;
  // A sheet's plain address columns beside the parts of one named address ("address",
  // "Home City", "Home Postal Code") are one address.
  std::set<int> named_groups;
  bool plain = false;
  for (const Source& s : sources_) {
    if (!address_part(s.meaning)) continue;
    if (s.group >= kFirstNumberedAddress) named_groups.insert(s.group);
    plain = plain || s.group == kFirstPlainAddress;
  }
  if (plain && named_groups.size() == 1) {
    const int g = *named_groups.begin();
    const bool apart = std::none_of(sources_.begin(), sources_.end(), [&](const Source& s) {
      return s.group == kFirstPlainAddress && address_part(s.meaning) && taken[{g, s.meaning}];
    });
    if (apart)
      for (Source& s : sources_)
        if (s.group == kFirstPlainAddress && address_part(s.meaning)) s.group = g;
  }

  // An unknown column that seems to hold a part of the address which no known column
  // gives would leave every address without it.
  auto given = [&](std::string_view part) {
    return std::any_of(sources_.begin(), sources_.end(), [&](const Source& s) {
      if (s.meaning == M::kFormatted) return true;
      if (part == "street") return s.meaning == M::kStreet || s.meaning == M::kPoBox;
      if (part == "postal code") return s.meaning == M::kPostal;
      return s.meaning == M::kCity;
    });
  };
  for (Lost& l : unknown) {
    if (given(l.part)) continue;
    if (skip_bad) {
      lost_.push_back(std::move(l));
    } else {
      problems->push_back({header.line, l.name,
                           "looks like the " + l.part + " of an address, but the import does not know this column, " +
                               "and no other gives the " + l.part + ": name it " +
                               (l.part == "street" ? "address" : l.part == "city" ? "city" : "zip") +
                               " (--skip-bad leaves out the rows that fill it)"});
    }
  }

  if (!named && t.columns.front().required) {
    const bool people = t.which != Which::kCategories;
    problems->push_back({header.line, std::string(t.columns.front().name),
                         people ? "the header lacks this column (or First Name and Last Name, or Company)"
                                : "the header lacks this column"});
  }
  for (size_t i = 1; i < t.columns.size(); ++i) {
    if (!t.columns[i].required) continue;
    const bool there =
        std::any_of(sources_.begin(), sources_.end(), [&](const Source& s) { return s.own && s.column == i; });
    if (!there) problems->push_back({header.line, std::string(t.columns[i].name), "the header lacks this column"});
  }
}

Entry HeaderMap::entry(const CsvRow& row) const {
  Entry e = empty_entry(t_.columns.size(), row.line);
  e.from_address_book = address_book_;
  struct Address {
    std::string street, street2, street3, house, extended, po_box, city, region, postal, country, formatted;
    bool any() const {
      for (const std::string* p : {&street, &street2, &street3, &house, &extended, &po_box, &city, &postal, &formatted})
        if (!trim_white_space(*p).empty()) return true;
      return false;
    }
  } groups[kAddressGroups];
  std::string first, last, full, company;
  std::vector<std::pair<int, std::string>> phones;
  for (size_t k = 0; k < sources_.size() && k < row.fields.size(); ++k) {
    const Source& s = sources_[k];
    const std::string& v = row.fields[k];
    Address& g = groups[s.group];
    if (s.own) {
      e.values[s.column] = v;
      continue;
    }
    switch (s.meaning) {
      case M::kNothing: break;
      case M::kFirst: first = trim_blanks(v); break;
      case M::kLast: last = trim_blanks(v); break;
      case M::kFull: full = trim_blanks(v); break;
      case M::kCompany: company = trim_blanks(v); break;
      case M::kStreet: g.street = v; break;
      case M::kStreet2: g.street2 = v; break;
      case M::kStreet3: g.street3 = v; break;
      case M::kHouseNumber: g.house = v; break;
      case M::kExtended: g.extended = v; break;
      case M::kPoBox: g.po_box = v; break;
      case M::kCity: g.city = v; break;
      case M::kRegion: g.region = v; break;
      case M::kPostal: g.postal = v; break;
      case M::kCountry: g.country = v; break;
      case M::kFormatted: g.formatted = v; break;
      case M::kPhone:
        // An address book that keeps several numbers in one field separates them.
        if (!trim_blanks(v).empty()) phones.emplace_back(s.rank, split(v, " ::: ").front());
        break;
      case M::kLabels:
        for (std::string& name : split(v, " ::: ")) {
          if (name.rfind("* ", 0) == 0) name.erase(0, 2);
          if (!everyones_group(name)) e.category_names.push_back(name);
        }
        break;
      case M::kCategories:
        for (const std::string& part : split(v, ";"))
          for (std::string& name : split(part, ",")) e.category_names.push_back(name);
        break;
    }
  }
  for (const Lost& l : lost_) {
    if (l.field < row.fields.size() && !trim_white_space(row.fields[l.field]).empty())
      e.problems.push_back({row.line, l.name,
                            "looks like the " + l.part + " of the address, but the import does not know this column: " +
                                "the row is left out rather than imported without its " + l.part});
  }
  // A person's given and family names make "Last, First"; else the name column as it
  // stands, a whole name turned round, and a firm's name only when there is no other.
  if (t_.which != Which::kCategories) {
    std::string& name = e.values[0];
    if (!first.empty() || !last.empty()) {
      name = last.empty() ? first : first.empty() ? last : last + ", " + first;
    } else if (trim_blanks(name).empty() && !full.empty()) {
      name = schema::family_first(full);
    } else if (trim_blanks(name).empty()) {
      name = company;
    }
  }
  const int address = column("address");
  for (int gi = 1; address >= 0 && gi < kAddressGroups; ++gi) {
    Address& g = groups[gi];
    if (!g.any()) continue;
    std::vector<std::string> lines = {trim_white_space(g.street + " " + g.house), g.street2, g.street3, g.extended};
    // The whole address in the formatted column, or (in an address book's sheet without
    // city and ZIP) written into the street: "12 Main St, Springfield, IL 62701".
    std::string whole;
    if (trim_white_space(g.street + g.street2 + g.street3 + g.house + g.city + g.postal + g.po_box).empty()) {
      whole = g.formatted;
    } else if (address_book_ && blank(g.city) && blank(g.postal) && g.street.find_first_of(",\n") != std::string::npos &&
               !split_formatted_address(g.street).postal.empty()) {
      whole = g.street;
    }
    if (!whole.empty()) {
      AddressParts parts = split_formatted_address(whole);
      lines = parts.street_lines;
      g.city = parts.city;
      if (trim_blanks(g.region).empty()) g.region = parts.region;
      g.postal = parts.postal;
      if (trim_blanks(g.country).empty()) g.country = parts.country;
    }
    auto [first_line, second_line] = address_lines(lines, g.po_box);
    e.values[static_cast<size_t>(address)] = first_line;
    e.values[static_cast<size_t>(column("address1"))] = second_line;
    e.values[static_cast<size_t>(column("city"))] = g.city;
    e.values[static_cast<size_t>(column("state"))] = g.region;
    e.values[static_cast<size_t>(column("zip"))] = g.postal;
    e.country = trim_white_space(g.country);
    break;
  }
  if (const int p = column("phone"); p >= 0 && trim_blanks(e.values[static_cast<size_t>(p)]).empty() && !phones.empty()) {
    std::stable_sort(phones.begin(), phones.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    e.values[static_cast<size_t>(p)] = phones.front().second;
  }
  return e;
}

}  // namespace tagset::tagdata
