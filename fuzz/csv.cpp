// Fuzz harness: the data tool's CSV reader.
//
// Input: a CSV file. Checked beside the sanitizers:
//   - no byte is lost or made up: every byte other than the separators, quotes and line
//     ends comes out in some field exactly as often as it went in;
//   - rows start on increasing lines, none past the last line of the text;
//   - the rows written out again with csv_line read back as the same rows without a
//     problem (except a row of one empty field, which is written as an empty line).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "tools/tagdata/csv.h"

namespace {

using namespace tagset::tagdata;

using Counts = std::array<size_t, 256>;

void count(std::string_view s, Counts& n) {
  for (char c : s)
    if (c != ',' && c != '"' && c != '\r' && c != '\n') ++n[static_cast<uint8_t>(c)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<CsvProblem> problems;
  const std::vector<CsvRow> rows = read_csv(text, &problems);

  Counts in{}, out{};
  count(text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text, in);
  for (const CsvRow& row : rows)
    for (const std::string& f : row.fields) count(f, out);
  FUZZ_REQUIRE(in == out);

  int last_line = 0;
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  for (const CsvRow& row : rows) {
    FUZZ_REQUIRE(row.line > last_line && row.line <= lines && !row.fields.empty());
    last_line = row.line;
  }
  for (const CsvProblem& p : problems) FUZZ_REQUIRE(p.line >= 1 && p.line <= lines);

  std::vector<CsvRow> kept;
  std::string again;
  for (const CsvRow& row : rows) {
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;
    kept.push_back(row);
    again += csv_line(row.fields);
  }
  // A byte order mark at the start of the first field would be taken off the copy.
  if (again.substr(0, 3) == "\xEF\xBB\xBF") return 0;
  std::vector<CsvProblem> again_problems;
  const std::vector<CsvRow> reread = read_csv(again, &again_problems);
  FUZZ_REQUIRE(again_problems.empty() && reread.size() == kept.size());
  for (size_t i = 0; i < kept.size(); ++i) FUZZ_REQUIRE(reread[i].fields == kept[i].fields);
  return 0;
}
