// The kinds of print job, as the application states them when a print starts.
#pragma once

namespace tagset::print {

enum class JobKind {
  kDocument,   // pages at form feeds (the category list, the order form)
  kLabels,     // 1-inch label bands, one to a label cell (mailing, return and one-time labels)
  kTestSheet,  // no bytes of its own: the stock's test sheet, to check alignment on
};

}  // namespace tagset::print
