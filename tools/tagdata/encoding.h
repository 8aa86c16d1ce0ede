// The character encodings an imported file may come in, turned into UTF-8: UTF-8
// itself, UTF-16 (what "Unicode text" exports write) recognised by its byte order mark
// or, without one, by the zero bytes of its Latin letters, and the single-byte
// Windows-1252 and Latin-1 that spreadsheets on Windows save as "CSV", named by the
// user (or by the file).
#pragma once
#include <string>
#include <string_view>

#include "tools/tagdata/csv.h"

namespace tagset::tagdata {

// The name of an encoding as the C library's iconv knows it, for the words the
// --encoding option takes ("cp1252", "latin1", "utf-8" and their usual spellings);
// "" for a word that names none of them.
std::string encoding_named(std::string_view word);

// `bytes` in `encoding` (an iconv name) as UTF-8. UTF-8 is copied unchecked (the
// fields are checked one by one later). False with the reason in `problem`, on the
// line of the first byte that the encoding does not define.
bool to_utf8(std::string_view bytes, const std::string& encoding, std::string* out, CsvProblem* problem);

// A whole file as UTF-8: a UTF-16 file (is_utf16) is decoded from UTF-16; otherwise
// `encoding` ("" for UTF-8) applies. A byte order mark is dropped.
bool file_to_utf8(std::string_view bytes, const std::string& encoding, std::string* out, CsvProblem* problem);

// True when `bytes` are UTF-16: they begin with its byte order mark, or, without one,
// their first few hundred bytes are pairs of which one byte is zero, always the same
// one, as text of Latin letters is in UTF-16.
bool is_utf16(std::string_view bytes);

}  // namespace tagset::tagdata
