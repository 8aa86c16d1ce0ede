#include "print/label_jobs.h"

#include <algorithm>
#include <cstddef>

#include "print/printed_page.h"

namespace tagset::print {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';
constexpr char kCarriageReturn = '\r';
// A label job ends with its last label's carriage return, then those of its closing
// section and its footer (three, or four with a closing section); a page of a list
// can hold three after its last line, but then a line feed follows.
constexpr int kJobEndReturns = 4;
constexpr int kCutJobEndReturns = 3;

}  // namespace

int leave_out_documents(std::string* stream) {
  std::string& s = *stream;
  int left_out = 0;
  size_t kept = 0;        // s[0, kept) is what stays of s[0, kept_to)
  size_t kept_to = 0;     // s[0, kept_to) is decided on
  size_t page_from = 0;   // where a document's page would start: after a label job or a form feed
  int feeds = 0;          // line feeds since the last form feed
  int feeds_at_page = 0;  // ... at page_from
  // What stays moves forward over what goes: s[from, to) to s[kept, ...).
  const auto keep = [&s, &kept](size_t from, size_t to) {
    const auto at = [&s](size_t n) { return s.begin() + static_cast<std::ptrdiff_t>(n); };
    if (from != kept) std::copy(at(from), at(to), at(kept));  // forward: kept < from
    kept += to - from;
  };
  size_t i = 0;
  while (i < s.size()) {
    const char b = s[i];
    if (b == kCarriageReturn && feeds % kLabelLines == 0) {
      // A run of carriage returns and blanks at the top of a label: the end of a label job
      // when it holds enough of them.
      size_t end = i;
      int returns = 0;
      for (; end < s.size() && (s[end] == kCarriageReturn || s[end] == ' '); ++end)
        returns += s[end] == kCarriageReturn ? 1 : 0;
      const bool line_next = end < s.size() && s[end] == kLineFeed;
      if (returns >= kJobEndReturns || (returns >= kCutJobEndReturns && !line_next)) {
        page_from = end;
        feeds_at_page = feeds;
      }
      i = end;
      continue;
    }
    if (b == kLineFeed) {
      ++feeds;
    } else if (b == kFormFeed) {
      if (feeds - feeds_at_page > kLabelLines) {
        // A document's page: the labels before it stay, the page goes.
        keep(kept_to, page_from);
        kept_to = i + 1;
        ++left_out;
      }
      page_from = i + 1;
      feeds = 0;
      feeds_at_page = 0;
    }
    ++i;
  }
  keep(kept_to, s.size());
  s.resize(kept);
  return left_out;
}

}  // namespace tagset::print
