// Fuzz harness: a label template file of the user's own (TRLSTOCK or tagprint --stock
// naming an XML file).
//
// Input: the whole file. It is written to a file and looked up as the stock, as a path
// is. Checked beside the sanitizers:
//   - a stock is taken, or refused with a message;
//   - a stock taken has a page and from 1 to 10,000 cells, each with a label of some
//     size and a text area of some size inside its label and on the page;
//   - every cell has a place in the sheet map, and no two cells share one.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "fuzz/require.h"
#include "print/stock_database.h"

namespace {

using namespace tagset::print;

constexpr double kEps = 1e-6;

bool positive(double v) { return std::isfinite(v) && v > 0; }

bool within(const Rect& a, const Rect& b, double slack) {
  return a.x >= b.x - slack && a.y >= b.y - slack && a.x + a.width <= b.x + b.width + slack &&
         a.y + a.height <= b.y + b.height + slack;
}

// The file the input is written to, one per process, removed when the run ends.
struct TemplateFile {
  const std::string path = "/tmp/fuzz-label-template-" + std::to_string(::getpid()) + ".xml";
  ~TemplateFile() { ::unlink(path.c_str()); }
};

std::string template_path() {
  static const TemplateFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = template_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  const StockLookup found = find_stock(path, {});
  if (!found.stock) {
    FUZZ_REQUIRE(!found.error.empty());
    return 0;
  }
  const LabelStock& s = *found.stock;
  FUZZ_REQUIRE(positive(s.page_width) && positive(s.page_height));
  FUZZ_REQUIRE(s.labels_per_sheet() >= 1 && s.labels_per_sheet() <= 10000);
  const Rect page{0, 0, s.page_width, s.page_height};
  std::set<std::pair<int, int>> places;
  for (const LabelCell& c : s.cells) {
    FUZZ_REQUIRE(positive(c.label.width) && positive(c.label.height));
    FUZZ_REQUIRE(positive(c.text.width) && positive(c.text.height));
    FUZZ_REQUIRE(within(c.text, c.label, kEps));
    FUZZ_REQUIRE(within(c.text, page, kEdgeSlack + kEps));
    FUZZ_REQUIRE(c.column >= 0 && c.column < s.map_columns && c.row >= 0 && c.row < s.map_rows);
    places.insert({c.column, c.row});
  }
  FUZZ_REQUIRE(places.size() == s.cells.size());
  return 0;
}
