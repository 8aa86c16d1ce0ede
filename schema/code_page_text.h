// Text from elsewhere (an address book, a spreadsheet) brought to the character set
// that the records hold, code page 437, as closely as it can be written there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tagset::schema {

struct CodePageText {
  std::string text;              // code page 437
  bool changed = false;          // some character was written in a plainer form
  bool broken = false;           // the text is not valid UTF-8 (nothing else is set)
  bool line_break = false;       // a CR or LF, which a field cannot hold
  std::vector<char32_t> missing; // characters with no form at all, each once, in order
};

// `utf8` in code page 437. It is normalised (NFC) first, so that a letter and its
// combining accent are one; letters and signs the code page has stay as they are (é,
// ü, ß, ñ, Æ, £); blanks of other widths become blanks, invisible marks (soft hyphen,
// zero width space) go; typographic punctuation becomes its plain form (’ to ', – and
// — to -, “ ” to ", … to ...); letters the code page lacks become their closest Latin
// letters (Ł to L, č to c), and whole words of Greek, Cyrillic and other scripts their
// standard romanisation (Greek UNGEGN, Russian and Ukrainian BGN/PCGN), without
// accents. What even that cannot write (an emoji) is listed in `missing`.
CodePageText to_code_page(std::string_view utf8);

// "U+2603" and the like, for a message about `c`.
std::string code_point_name(char32_t c);

}  // namespace tagset::schema
