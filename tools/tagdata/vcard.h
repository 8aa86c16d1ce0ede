// vCard files as phones and mail programs export address books (versions 2.1, 3.0
// and 4.0): cards between BEGIN:VCARD and END:VCARD, one property a line, long lines
// folded, values escaped, and in 2.1 encoded as QUOTED-PRINTABLE in any CHARSET.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/tagdata/csv.h"

namespace tagset::tagdata {

struct VcardParam {
  std::string name;                 // upper case; a 2.1 bare word is a TYPE or ENCODING
  std::vector<std::string> values;  // as written, quotes removed
};

struct VcardProperty {
  int line = 0;      // the line the property starts on
  std::string name;  // upper case, without its group ("item1.ADR" is ADR)
  std::vector<VcardParam> params;
  std::string value;  // unfolded, QUOTED-PRINTABLE soft line breaks joined; still encoded and escaped
                      // (left empty for the pictures, sounds and keys that no record holds)
  std::vector<int> stray_lines;  // lines after it that are no property (its value may be cut short there)

  // True when parameter `param` has the value `wanted` (both without regard to case).
  bool has(std::string_view param, std::string_view wanted) const;
  // The first value of parameter `param`, or "".
  std::string param(std::string_view param) const;
};

struct Vcard {
  int line = 0;         // the BEGIN:VCARD line
  std::string version;  // "2.1", "3.0", "4.0"; "" when the card says none
  std::vector<VcardProperty> properties;
  std::vector<CsvProblem> problems;  // what is wrong within the card
};

// True when BEGIN:VCARD opens one of the first lines that are not blank (a line that
// declares the file's encoding, as some writers put one, may stand before it).
bool looks_like_vcard(std::string_view text);

// The encoding that a line "ENCODING:name" or "CHARSET:name" before the first card
// declares, or "".
std::string declared_encoding(std::string_view text);

// Splits `text` into cards. Text outside a card is left out and noted in `outside`, a
// line for each stretch of it; an unknown version and a card left open at the end are
// problems of their card; a line within a card that is no property is noted on the
// property before it. A card nested in a card (a 2.1 AGENT) is skipped with its lines.
std::vector<Vcard> read_vcards(std::string_view text, std::vector<CsvProblem>* outside);

// The text of a property's value in UTF-8: QUOTED-PRINTABLE decoded, then converted
// from its CHARSET, or else from `encoding` (an iconv name; "" for UTF-8). With
// `charset_of_raw` false a CHARSET applies to QUOTED-PRINTABLE bytes only (the file
// was decoded as a whole already). Escapes are left for vcard_split.
bool vcard_text(const VcardProperty& p, const std::string& encoding, bool charset_of_raw, std::string* out,
                std::string* problem);

// A value cut at each unescaped one of `separators` (";" between the parts of N and ADR, ","
// between the items of a list), each part unescaped (\n, \, \; \\).
std::vector<std::string> vcard_split(std::string_view value, std::string_view separators);

}  // namespace tagset::tagdata
