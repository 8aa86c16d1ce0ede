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
// Each form is handed on as soon as the head has left it: the head only moves forward.
class Head {
 public:
  // `form_lines` > 0: forms of that many lines, a line feed past the last one and a form
  // feed go to the top of the next form (continuous labels); 0: a form ends only at a form
  // feed (pages).
  Head(size_t form_lines, const FormSink& take) : form_lines_(form_lines), take_(take) {}

  // The job's bytes, in one piece or in several one after the other (a run of
  // characters may go on in the next piece).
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

  // Hands on the rest: every form the head went past, and the one it stands on when
  // something was printed on it.
  void finish() {
    hand_on_passed();
    if (printed_) hand_on();
  }

 private:
  void next_form() {
    ++form_;
    row_ = 0;
  }

  void hand_on() {
    take_(std::move(current_));
    current_ = PrintedForm{};
    printed_ = false;
    ++handed_;
  }
  // The forms before the head's, blank ones too: each is a sheet or a label.
  void hand_on_passed() {
    while (handed_ < form_) hand_on();
  }

  // `text` at the head (no control bytes, ending in a character; the head stays): a
  // character strikes over what stands there, a blank leaves it.
  void print(std::string_view text) {
    if (text.empty()) return;
    hand_on_passed();
    printed_ = true;
    std::string& line = row();
    if (line.size() < column_ + text.size()) line.resize(column_ + text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<uint8_t>(text[i]);
      if (!is_blank(c)) line[column_ + i] = static_cast<char>(c);
    }
  }

  std::string& row() {
    std::vector<std::string>& rows = current_.rows;
    if (rows.size() <= row_) {
      if (rows.empty()) rows.reserve(form_lines_);  // a label's rows: one allocation
      rows.resize(row_ + 1);
    }
    return rows[row_];
  }

  const size_t form_lines_;
  const FormSink& take_;
  bool printed_ = false;  // something was printed on current_
  size_t form_ = 0;    // the form the head stands on
  size_t handed_ = 0;  // forms handed on; current_ is form number handed_
  size_t row_ = 0;
  size_t column_ = 0;
  PrintedForm current_;
};

std::vector<PrintedForm> all_forms(const JobBytes& bytes, size_t form_lines) {
  std::vector<PrintedForm> forms;
  const FormSink keep = [&forms](PrintedForm&& f) { forms.push_back(std::move(f)); };
  Head head(form_lines, keep);
  bytes([&head](std::string_view piece) { head.run(piece); });
  head.finish();
  return forms;
}

}  // namespace

bool PrintedForm::blank() const {
  return std::all_of(rows.begin(), rows.end(), [](const std::string& r) { return r.empty(); });
}

std::vector<PrintedForm> document_pages(const JobBytes& bytes) {
  // A page that ended with its form feed is a sheet out of the printer even when blank;
  // what follows the last form feed is one only when something was printed on it.
  return all_forms(bytes, 0);
}
std::vector<PrintedForm> document_pages(std::string_view bytes) { return document_pages(bytes_of(bytes)); }

std::vector<PrintedForm> label_bands(std::string_view bytes) { return all_forms(bytes_of(bytes), kLabelLines); }

void for_each_label_band(const JobBytes& bytes, const FormSink& take) {
  Head head(kLabelLines, take);
  bytes([&head](std::string_view piece) { head.run(piece); });
  head.finish();
}
void for_each_label_band(std::string_view bytes, const FormSink& take) { for_each_label_band(bytes_of(bytes), take); }

}  // namespace tagset::print
