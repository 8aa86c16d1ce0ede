#include "tools/tagdata/vcard_entry.h"

#include <algorithm>
#include <climits>

#include "format/blanks.h"
#include "schema/full_name.h"
#include "schema/match_key.h"
#include "tools/tagdata/formatted_address.h"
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

const VcardProperty* first(const Vcard& card, std::string_view name) {
  for (const VcardProperty& p : card.properties)
    if (p.name == name) return &p;
  return nullptr;
}

// Decodes the values of the properties a card's entry takes. A value that does not
// decode, or that a stray line may have cut short, goes to `problems` when the card
// cannot do without it, else to `notes`.
class Decoder {
 public:
  Decoder(const std::string& encoding, bool charset_of_raw, Entry* e)
      : encoding_(encoding), raw_(charset_of_raw), e_(e) {}
  // The decoded value of `p` ("" for none).
  std::string text(const VcardProperty* p, std::string_view column, bool needed) {
    if (p == nullptr) return "";
    std::vector<Problem>& to = needed ? e_->problems : e_->notes;
    const std::string left_out = needed ? "" : "; left out";
    for (int stray : p->stray_lines)
      to.push_back({stray, std::string(column), "not a vCard property line (NAME:value): the " + p->name +
                                                    " above it may be cut short" + left_out});
    if (!needed && !p->stray_lines.empty()) return "";
    std::string out, why;
    if (!vcard_text(*p, encoding_, raw_, &out, &why)) {
      to.push_back({p->line, std::string(column), why + left_out});
      return "";
    }
    return out;
  }

 private:
  const std::string& encoding_;
  bool raw_;
  Entry* e_;
};

}  // namespace

Entry vcard_entry(const Table& t, const Vcard& card, const std::string& encoding, bool charset_of_raw) {
  Entry e = empty_entry(t.columns.size(), card.line);
  e.from_address_book = true;
  for (const CsvProblem& p : card.problems) e.problems.push_back({p.line, "card", p.message});
  Decoder decode(encoding, charset_of_raw, &e);
  auto column = [&](std::string_view name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].name == name) return static_cast<int>(i);
    return -1;
  };
  auto set = [&](std::string_view name, std::string value, int line) {
    const int c = column(name);
    if (c < 0) return;
    e.values[static_cast<size_t>(c)] = std::move(value);
    e.lines[static_cast<size_t>(c)] = line;
  };

  // The name: family and given names of N; else FN, turned round, unless the card is a
  // firm's (FN is its ORG, or the card says it shows as a company); else ORG.
  const VcardProperty* n = first(card, "N");
  const VcardProperty* org = first(card, "ORG");
  const VcardProperty* fn = first(card, "FN");
  const VcardProperty* shows = first(card, "X-ABSHOWAS");
  std::vector<std::string> parts = vcard_split(decode.text(n, "name", true), ";");
  const std::string family = parts.size() > 0 ? trim_blanks(parts[0]) : "";
  const std::string given = parts.size() > 1 ? trim_blanks(parts[1]) : "";
  const std::string firm = trim_blanks(vcard_split(decode.text(org, "name", true), ";").front());
  const std::string full = trim_blanks(vcard_split(decode.text(fn, "name", true), "").front());
  const bool a_firm = (shows != nullptr && schema::match_key(shows->value) == "company") ||
                      (!firm.empty() && schema::match_key(firm) == schema::match_key(full));
  if (!family.empty() || !given.empty()) {
    set("name", family.empty() ? given : given.empty() ? family : family + ", " + given, n->line);
  } else if (!full.empty() && !a_firm) {
    set("name", schema::family_first(full), fn->line);
  } else if (!firm.empty()) {
    set("name", firm, org->line);
  } else if (!full.empty()) {
    set("name", full, fn->line);  // a firm's card without ORG
  }

  const VcardProperty* adr = preferred(card, "ADR");
  std::vector<std::string> a = vcard_split(decode.text(adr, "address", true), ";");
  a.resize(kAdrParts);
  for (std::string& part : a) part = trim_white_space(part);
  std::vector<std::string> street = {a[kStreet], a[kExtended]};
  // An address given only as its label (a 4.0 LABEL parameter, a 2.1 or 3.0 LABEL
  // property), or written whole into the street: its lines cut into the parts.
  const bool parts_empty =
      std::all_of(a.begin(), a.begin() + kCountry, [](const std::string& p) { return p.empty(); });
  const VcardProperty* label = adr == nullptr ? preferred(card, "LABEL") : nullptr;
  std::string whole;
  if (adr != nullptr && parts_empty) {
    whole = vcard_split(adr->param("LABEL"), "").front();
  } else if (label != nullptr) {
    whole = vcard_split(decode.text(label, "address", true), "").front();
  } else if (adr != nullptr && a[kLocality].empty() && a[kPostalCode].empty() && a[kStreet].find('\n') != std::string::npos) {
    whole = a[kStreet];
  }
  if (!whole.empty()) {
    AddressParts w = split_formatted_address(whole);
    street = w.street_lines;
    a[kLocality] = w.city;
    if (a[kRegion].empty()) a[kRegion] = w.region;
    a[kPostalCode] = w.postal;
    if (a[kCountry].empty()) a[kCountry] = w.country;
  }
  const int adr_line = adr != nullptr ? adr->line : label != nullptr ? label->line : card.line;
  auto [first_line, second_line] = address_lines(street, a[kPoBox]);
  set("address", first_line, adr_line);
  set("address1", second_line, adr_line);
  set("city", a[kLocality], adr_line);
  set("state", a[kRegion], adr_line);
  set("zip", a[kPostalCode], adr_line);
  e.country = a[kCountry];
  e.country_line = adr_line;

  if (const VcardProperty* tel = preferred(card, "TEL"); tel != nullptr && column("phone") >= 0) {
    std::string number = trim_blanks(vcard_split(decode.text(tel, "phone", false), "").front());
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
      for (const std::string& c : vcard_split(decode.text(&p, "categories", false), card.version == "2.1" ? ",;" : ","))
        if (!trim_blanks(c).empty()) e.category_names.push_back(trim_blanks(c));
      e.category_line = p.line;
    }
  }
  return e;
}

}  // namespace tagset::tagdata
