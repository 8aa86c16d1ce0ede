// The character encodings an imported file may come in, turned into UTF-8: UTF-8
// itself, UTF-16 recognised by its byte order mark (what "Unicode text" exports
// write), and the single-byte Windows-1252 and Latin-1 that spreadsheets on Windows
// save as "CSV", named by the user.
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

// A whole file as UTF-8: with a UTF-16 byte order mark it is decoded from UTF-16;
// otherwise `encoding` ("" for UTF-8) applies. A UTF-8 byte order mark is dropped.
bool file_to_utf8(std::string_view bytes, const std::string& encoding, std::string* out, CsvProblem* problem);

// True when `bytes` begin with a UTF-16 byte order mark.
bool is_utf16(std::string_view bytes);

}  // namespace tagset::tagdata
