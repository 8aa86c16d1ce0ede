#include "tools/tagdata/vcard_entry.h"

#include <algorithm>
#include <climits>

#include "format/blanks.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

// ADR parts, in the order the card writes them.
enum AdrPart { kPoBox, kExtended, kStreet, kLocality, kRegion, kPostalCode, kCountry, kAdrParts };

// The lower the better: PREF=n (4.0) or a TYPE of pref (2.1, 3.0) first, then home,
// then the order of the card; a fax or pager number comes after every other phone.
int rank(const VcardProperty& p) {
  int r = 101;
  if (const std::string n = p.param("PREF"); !n.empty() && all_digits(n) && n.size() <= 3) {
    r = std::stoi(n);
  } else if (p.has("TYPE", "pref")) {
    r = 1;
  }
  r = r * 2 + (p.has("TYPE", "home") ? 0 : 1);
  if (p.has("TYPE", "fax") || p.has("TYPE", "pager")) r += 1000;
  return r;
}

const VcardProperty* preferred(const Vcard& card, std::string_view name) {
  const VcardProperty* best = nullptr;
  int best_rank = INT_MAX;
  for (const VcardProperty& p : card.properties) {
    if (p.name != name) continue;
    if (const int r = rank(p); r < best_rank) {
      best = &p;
      best_rank = r;
    }
  }
  return best;
}

class Decoder {
 public:
  Decoder(const std::string& encoding, bool charset_of_raw, std::vector<Problem>* problems)
      : encoding_(encoding), raw_(charset_of_raw), problems_(problems) {}
  // The decoded value of `p` ("" for none); a value that cannot be decoded is a problem.
  std::string text(const VcardProperty* p, std::string_view column) {
    if (p == nullptr) return "";
    std::string out, why;
    if (!vcard_text(*p, encoding_, raw_, &out, &why)) {
      problems_->push_back({p->line, std::string(column), why});
      return "";
    }
    return out;
  }

 private:
  const std::string& encoding_;
  bool raw_;
  std::vector<Problem>* problems_;
};

const VcardProperty* first(const Vcard& card, std::string_view name) {
  for (const VcardProperty& p : card.properties)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

bool vcard_entry(const Table& t, const Vcard& card, const std::string& encoding, bool charset_of_raw, Entry* e,
                 std::vector<Problem>* problems) {
  *e = empty_entry(t.columns.size(), card.line);
  for (const CsvProblem& p : card.problems) problems->push_back({p.line, "card", p.message});
  Decoder decode(encoding, charset_of_raw, problems);
  auto column = [&](std::string_view name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].name == name) return static_cast<int>(i);
    return -1;
  };
  auto set = [&](std::string_view name, std::string value, int line) {
    const int c = column(name);
    if (c < 0) return;
    e->values[static_cast<size_t>(c)] = std::move(value);
    e->lines[static_cast<size_t>(c)] = line;
  };

  // The name: family and given names of N; else a firm's ORG; else FN, its last word
  // taken as the family name.
  const VcardProperty* n = first(card, "N");
  const VcardProperty* org = first(card, "ORG");
  const VcardProperty* fn = first(card, "FN");
  std::vector<std::string> parts = vcard_split(decode.text(n, "name"), ";");
  const std::string family = parts.size() > 0 ? trim_blanks(parts[0]) : "", given = parts.size() > 1 ? trim_blanks(parts[1]) : "";
  const std::string firm = trim_blanks(vcard_split(decode.text(org, "name"), ";").front());
  const std::string full = trim_blanks(vcard_split(decode.text(fn, "name"), "").front());
  std::string name;
  int name_line = card.line;
  if (!family.empty() || !given.empty()) {
    name = family.empty() ? given : given.empty() ? family : family + ", " + given;
    name_line = n->line;
  } else if (!firm.empty()) {
    name = firm;
    name_line = org->line;
  } else if (!full.empty()) {
    const size_t blank = full.rfind(' ');
    name = blank == std::string::npos ? full : trim_blanks(full.substr(blank + 1)) + ", " + trim_blanks(full.substr(0, blank));
    name_line = fn->line;
  } else {
    problems->push_back({card.line, "name", "the card has no name (N, ORG or FN)"});
  }
  set("name", name, name_line);

  const VcardProperty* adr = preferred(card, "ADR");
  std::vector<std::string> a = vcard_split(decode.text(adr, "address"), ";");
  a.resize(kAdrParts);
  for (std::string& part : a) part = trim_blanks(part);
  const bool any = std::any_of(a.begin(), a.begin() + kCountry, [](const std::string& p) { return !p.empty(); });
  if (adr != nullptr && any) {
    auto [first_line, second_line] = address_lines({a[kStreet], a[kExtended]}, a[kPoBox]);
    set("address", first_line, adr->line);
    set("address1", second_line, adr->line);
    set("city", a[kLocality], adr->line);
    set("state", a[kRegion], adr->line);
    set("zip", a[kPostalCode], adr->line);
  }

  if (const VcardProperty* tel = preferred(card, "TEL")) {
    std::string number = trim_blanks(vcard_split(decode.text(tel, "phone"), "").front());
    // 4.0 writes a telephone URI: "tel:+1-217-555-1234;ext=5".
    if (number.size() > 4 && (number.compare(0, 4, "tel:") == 0 || number.compare(0, 4, "TEL:") == 0)) {
      const std::string uri = number.substr(4);
      number = uri.substr(0, uri.find(';'));
    }
    set("phone", number, tel->line);
  }

  if (column("cat1") >= 0) {
    for (const VcardProperty& p : card.properties) {
      if (p.name != "CATEGORIES") continue;
      // 2.1 writers separate them with semicolons too.
      for (const std::string& c : vcard_split(decode.text(&p, "categories"), card.version == "2.1" ? ",;" : ","))
        if (!trim_blanks(c).empty()) e->category_names.push_back(trim_blanks(c));
      e->category_line = p.line;
    }
  }
  return adr != nullptr && any;
}

}  // namespace tagset::tagdata
