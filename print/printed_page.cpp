#include "print/printed_page.h"

#include <algorithm>
#include <cstdint>

namespace tagset::print {

namespace {

constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

bool is_blank(uint8_t c) { return c == ' ' || c == 0xFF; }  // the no-break blank strikes nothing too
bool is_command(uint8_t c) { return c < 32 || c == 127; }

// A head running over forms one after the other. A row and a form come into being only
// when a character is printed on them, so no row ends in blanks and no form in empty rows.
class Head {
 public:
  // `form_lines` > 0: forms of that many lines, a line feed past the last one and a form
  // feed go to the top of the next form (continuous labels); 0: a form ends only at a form
  // feed (pages).
  explicit Head(size_t form_lines) : form_lines_(form_lines) {}

  void run(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (!is_command(b)) {
        // Characters come in runs between control bytes: each run is printed at once, up
        // to its last character (the blanks after it strike nothing).
        size_t end = i, printed = i;
        for (; end < bytes.size() && !is_command(static_cast<uint8_t>(bytes[end])); ++end)
          if (!is_blank(static_cast<uint8_t>(bytes[end]))) printed = end + 1;
        print(bytes.substr(i, printed - i));
        column_ += end - i;
        i = end;
        continue;
      }
      if (b == kCarriageReturn) {
        column_ = 0;
      } else if (b == kLineFeed) {
        if (++row_ == form_lines_) next_form();
      } else if (b == kFormFeed) {
        next_form();
      }  // any other command prints nothing and takes no place
      ++i;
    }
  }

  // Every form the head printed on or went past; a form it only reached is one when
  // something was printed on it.
  std::vector<PrintedForm> forms() && {
    forms_.resize(std::max(forms_.size(), form_));
    return std::move(forms_);
  }

 private:
  void next_form() {
    ++form_;
    row_ = 0;
  }

  // `text` at the head (no control bytes, ending in a character; the head stays): a
  // character strikes over what stands there, a blank leaves it.
  void print(std::string_view text) {
    if (text.empty()) return;
    std::string& line = row();
    if (line.size() < column_ + text.size()) line.resize(column_ + text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<uint8_t>(text[i]);
      if (!is_blank(c)) line[column_ + i] = static_cast<char>(c);
    }
  }

  std::string& row() {
    if (forms_.size() <= form_) forms_.resize(form_ + 1);
    std::vector<std::string>& rows = forms_[form_].rows;
    if (rows.size() <= row_) {
      if (rows.empty()) rows.reserve(form_lines_);  // a label's rows: one allocation
      rows.resize(row_ + 1);
    }
    return rows[row_];
  }

  const size_t form_lines_;
  size_t form_ = 0;
  size_t row_ = 0;
  size_t column_ = 0;
  std::vector<PrintedForm> forms_;
};

}  // namespace

bool PrintedForm::blank() const {
  return std::all_of(rows.begin(), rows.end(), [](const std::string& r) { return r.empty(); });
}

std::vector<PrintedForm> document_pages(std::string_view bytes) {
  // A page that ended with its form feed is a sheet out of the printer even when blank;
  // what follows the last form feed is one only when something was printed on it.
  Head head(0);
  head.run(bytes);
  return std::move(head).forms();
}

std::vector<PrintedForm> label_bands(std::string_view bytes) {
  Head head(kLabelLines);
  head.run(bytes);
  return std::move(head).forms();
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
