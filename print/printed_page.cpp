#include "print/printed_page.h"

#include <algorithm>
#include <cstdint>


namespace tagset::print {

namespace {

constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

// A head running over an endless sheet: rows are counted from the top of the job.
class Head {
 public:
  // Runs the bytes; `form_lines` > 0 makes a form feed go to the next multiple of it,
  // 0 starts a new page at every form feed.
  void run(std::string_view bytes, int form_lines) {
    for (const char ch : bytes) {
      const auto b = static_cast<uint8_t>(ch);
      if (b == kCarriageReturn) {
        column_ = 0;
      } else if (b == kLineFeed) {
        ++row_;
      } else if (b == kFormFeed) {
        if (form_lines > 0) {
          row_ = (row_ / form_lines + 1) * form_lines;
        } else {
          pages_.push_back(std::move(current_));
          current_ = {};
          row_ = 0;
        }
      } else if (b < 32 || b == 127) {
        // a printer command: nothing printed
      } else {
        put(b);
        ++column_;
      }
    }
  }

  int row() const { return row_; }
  std::vector<PrintedForm>& pages() { return pages_; }
  PrintedForm& current() { return current_; }

 private:
  void put(uint8_t c) {
    if (c == ' ' || c == 0xFF) return;  // a blank (and the no-break blank) strikes nothing
    auto& rows = current_.rows;
    if (rows.size() <= static_cast<size_t>(row_)) rows.resize(row_ + 1);
    std::string& line = rows[row_];
    if (line.size() <= static_cast<size_t>(column_)) line.resize(column_ + 1, ' ');
    line[column_] = static_cast<char>(c);
  }

  int row_ = 0;
  int column_ = 0;
  PrintedForm current_;
  std::vector<PrintedForm> pages_;
};

}  // namespace

bool PrintedForm::blank() const {
  return std::all_of(rows.begin(), rows.end(), [](const std::string& r) { return r.empty(); });
}

std::vector<PrintedForm> document_pages(std::string_view bytes) {
  Head head;
  head.run(bytes, 0);
  std::vector<PrintedForm> pages = std::move(head.pages());
  // A page that ended with its form feed is a sheet out of the printer even when blank;
  // what follows the last form feed is one only when something was printed on it.
  if (!head.current().blank()) pages.push_back(std::move(head.current()));
  return pages;
}

std::vector<PrintedForm> label_bands(std::string_view bytes) {
  Head head;
  head.run(bytes, kLabelLines);
  std::vector<std::string>& rows = head.current().rows;
  int last_printed = -1;
  for (size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].empty()) last_printed = static_cast<int>(r);
  const int count = std::max(last_printed < 0 ? 0 : last_printed / kLabelLines + 1, head.row() / kLabelLines);
  std::vector<PrintedForm> bands(count);
  for (int b = 0; b < count; ++b) {
    for (int r = 0; r < kLabelLines; ++r) {
      const size_t row = static_cast<size_t>(b * kLabelLines + r);
      if (row < rows.size()) {
        if (bands[b].rows.size() <= static_cast<size_t>(r)) bands[b].rows.resize(r + 1);
        bands[b].rows[r] = std::move(rows[row]);
      }
    }
    while (!bands[b].rows.empty() && bands[b].rows.back().empty()) bands[b].rows.pop_back();
  }
  return bands;
}

TextExtent text_extent(const std::vector<PrintedForm>& forms) {
  TextExtent e;
  for (const PrintedForm& f : forms) {
    for (size_t r = 0; r < f.rows.size(); ++r) {
      if (f.rows[r].empty()) continue;
      e.columns = std::max(e.columns, static_cast<int>(f.rows[r].size()));
      e.rows = std::max(e.rows, static_cast<int>(r) + 1);
    }
  }
  return e;
}

}  // namespace tagset::print
