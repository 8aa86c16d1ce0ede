// Fuzz harness: an address book read for import, vCard or CSV, and every card or row
// checked as the import checks it (the names table, no categories on file).
//
// Input: a file as a user would import it. Checked beside the sanitizers:
//   - every problem and note names a line of the file (1 to its lines, 0 for none);
//   - a message, escaped as the tool prints it, holds no control character;
//   - a record that goes in fits its fields, and its state is at most two letters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "platform/escaped_text.h"
#include "tools/tagdata/import_file.h"
#include "tools/tagdata/rows.h"

namespace {

using namespace tagset::tagdata;

bool printable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void check_told(const std::vector<Problem>& ps, int lines) {
  for (const Problem& p : ps) {
    FUZZ_REQUIRE(p.line >= 0 && p.line <= lines);
    FUZZ_REQUIRE(printable(tagset::platform::escaped(p.column)));
    FUZZ_REQUIRE(printable(tagset::platform::escaped(p.message)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const Files files{};
  static const Table table = table_of(Which::kNames, files);
  // Lines of the file as the import counts them: a UTF-16 file has as many as its text.
  int lines = 1;
  for (char c : bytes) lines += c == '\n';
  ImportOptions options;
  options.skip_bad = size % 2 == 0;
  const ImportFile f = read_import_file(table, bytes, options);
  check_told(f.file_problems, lines);
  check_told(f.bad, lines);
  check_told(f.notes, lines);
  for (const std::string& column : f.left_out) FUZZ_REQUIRE(printable(tagset::platform::escaped(column)));

  Categories cats;
  CheckOptions check;
  check.create_categories = size % 3 == 0;
  check.strict = size % 5 == 0;
  RowChecker checker(table, cats, check);
  for (const Entry& e : f.entries) {
    Prepared p;
    std::vector<Problem> problems, notes;
    const Verdict v = checker.check(e, &p, &problems, &notes);
    check_told(problems, lines);
    check_told(notes, lines);
    FUZZ_REQUIRE((v == Verdict::kBad) == !problems.empty());
    if (v != Verdict::kGood) continue;
    for (size_t i = 0; i < table.columns.size(); ++i)
      if (table.columns[i].kind == ColumnKind::kText) FUZZ_REQUIRE(p.text[i].size() <= table.columns[i].width);
  }
  return 0;
}
