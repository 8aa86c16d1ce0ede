#include "tools/tagdata/import_file.h"

#include <algorithm>

#include "format/blanks.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/encoding.h"
#include "tools/tagdata/headers.h"
#include "tools/tagdata/text.h"
#include "tools/tagdata/vcard.h"
#include "tools/tagdata/vcard_entry.h"

namespace tagset::tagdata {

namespace {

void read_vcard_file(const Table& t, std::string_view bytes, const ImportOptions& o, ImportFile* f) {
  // A UTF-16 file is decoded whole; otherwise each value is decoded from its own
  // CHARSET, or the file's encoding: the one named, else the one the file declares.
  std::string text;
  CsvProblem why;
  const bool utf16 = is_utf16(bytes);
  if (utf16) {
    if (!file_to_utf8(bytes, "", &text, &why)) {
      f->file_problems.push_back({why.line, "file", why.message});
      return;
    }
  } else {
    text = bytes;
  }
  if (t.which == Which::kCategories) {
    f->file_problems.push_back({1, "file", "a vCard file holds people: import it as names or returns"});
    return;
  }
  std::string encoding = utf16 ? "" : o.encoding;
  if (encoding.empty() && !utf16) {
    const std::string declared = declared_encoding(text);
    encoding = encoding_named(declared);
    if (encoding.empty()) encoding = upper_ascii(declared);
  }
  std::vector<CsvProblem> outside;
  const std::vector<Vcard> cards = read_vcards(text, &outside);
  for (const CsvProblem& p : outside) f->notes.push_back({p.line, "file", p.message});
  if (cards.empty()) f->file_problems.push_back({1, "file", "the file holds no card"});
  for (const Vcard& card : cards) f->entries.push_back(vcard_entry(t, card, encoding, !utf16));
}

void read_csv_file(const Table& t, std::string_view bytes, const ImportOptions& o, ImportFile* f) {
  std::string text;
  CsvProblem why;
  if (!file_to_utf8(bytes, o.encoding, &text, &why)) {
    f->file_problems.push_back({why.line, "file", why.message});
    return;
  }
  std::vector<CsvProblem> csv_problems;
  const std::vector<CsvRow> rows = read_csv(text, &csv_problems, detect_separator(text));
  for (const CsvProblem& p : csv_problems) f->file_problems.push_back({p.line, "row", p.message});
  if (rows.empty()) {
    f->file_problems.push_back({1, "header", "the file is empty; the first row must name the columns"});
    return;
  }
  const HeaderMap header(t, rows.front(), o.strict, o.skip_bad, &f->file_problems);
  f->left_out = header.left_out();
  const size_t width = rows.front().fields.size();
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.fields.size() != width) {
      f->bad.push_back({row.line, "row",
                        std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(width)});
      ++f->bad_rows;
      continue;
    }
    // A row of nothing but empty fields (a spreadsheet's unused line) is no record.
    if (std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& v) { return trim_blanks(v).empty(); })) {
      ++f->blank_rows;
      continue;
    }
    f->entries.push_back(header.entry(row));
  }
}

}  // namespace

ImportFile read_import_file(const Table& t, std::string_view bytes, const ImportOptions& options) {
  ImportFile f;
  // The beginning of the file, decoded, shows what it is.
  constexpr size_t kLook = 4096;
  std::string sniff;
  CsvProblem ignored;
  if (is_utf16(bytes)) {
    file_to_utf8(bytes.substr(0, kLook), "", &sniff, &ignored);
  } else {
    to_utf8(bytes.substr(0, kLook), options.encoding, &sniff, &ignored);
  }
  f.vcard = looks_like_vcard(sniff);
  if (f.vcard) {
    read_vcard_file(t, bytes, options, &f);
  } else {
    read_csv_file(t, bytes, options, &f);
  }
  return f;
}

}  // namespace tagset::tagdata
