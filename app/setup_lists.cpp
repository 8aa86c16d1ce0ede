#include "app/setup_lists.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "print/stock_database.h"
#include "screen/display.h"

namespace tagset::app {

namespace keys = platform::keys;

namespace {

QueueSource& queue_source() {
  static QueueSource source = print::system_queues;
  return source;
}

std::string fitted(std::string text, int width) {
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return text;
}

// The bar's move for a list key: the new place, or `at` itself for a key that is none.
size_t moved(uint16_t code, size_t at, size_t count, int page) {
  if (count == 0) return 0;
  const size_t last = count - 1, p = static_cast<size_t>(page);
  switch (code) {
    case keys::kUp: return at > 0 ? at - 1 : 0;
    case keys::kDown: return std::min(at + 1, last);
    case keys::kPgUp: return at > p ? at - p : 0;
    case keys::kPgDn: return std::min(at + p, last);
    case keys::kHome:
    case keys::kCtrlPgUp: return 0;
    case keys::kEnd:
    case keys::kCtrlPgDn: return last;
    default: return at;
  }
}

bool is_move(uint16_t code) {
  return code == keys::kUp || code == keys::kDown || code == keys::kPgUp || code == keys::kPgDn ||
         code == keys::kHome || code == keys::kEnd || code == keys::kCtrlPgUp || code == keys::kCtrlPgDn;
}

constexpr int kMapCols = 16;  // the sheet map's part of the list area, at its right

}  // namespace

void use_queue_source(QueueSource source) { queue_source() = std::move(source); }

// --- label stocks ----------------------------------------------------------------------

void StockList::load() {
  if (loaded_) return;
  all_ = print::stock_choices(print::template_folders());
  loaded_ = true;
}

void StockList::start(const std::string& chosen) {
  filter_.clear();
  refilter();
  bar_ = 0;
  for (size_t i = 0; i < matching_.size(); ++i)
    if (all_[matching_[i]].stock.name == chosen || (chosen.empty() && i == 0)) bar_ = i;
}

void StockList::refilter() {
  matching_.clear();
  for (size_t i = 0; i < all_.size(); ++i)
    if (print::stock_matches(all_[i], filter_)) matching_.push_back(i);
  bar_ = 0;
}

bool StockList::key(uint16_t code) {
  if (is_move(code)) {
    bar_ = moved(code, bar_, matching_.size(), 10);
    return true;
  }
  if (code == keys::kBackspace) {
    if (!filter_.empty()) filter_.pop_back();
    refilter();
    return true;
  }
  if (code >= 32 && code < 127 && filter_.size() < 30) {
    filter_.push_back(static_cast<char>(code));
    refilter();
    return true;
  }
  return false;
}

const print::StockChoice* StockList::under_bar() const {
  return matching_.empty() ? nullptr : &all_[matching_[bar_]];
}

void StockList::draw(const ListArea& a) const {
  const int list_width = a.width - kMapCols - 2;
  const size_t top = bar_ >= static_cast<size_t>(a.rows) ? bar_ - static_cast<size_t>(a.rows) + 1 : 0;
  for (int r = 0; r < a.rows; ++r) {
    const size_t i = top + static_cast<size_t>(r);
    const std::string line = i < matching_.size() ? print::stock_line(all_[matching_[i]], list_width) : "";
    screen::write_text(fitted(line, list_width), a.row + r, a.col, -1, i == bar_ && i < matching_.size() ? a.bar : a.colour);
  }
  screen::fill_area(a.row, a.col + list_width, a.rows, a.width - list_width, ' ', a.colour);
  if (matching_.empty()) screen::write_text("No stock has that in its name", a.row, a.col, -1, a.colour);
  if (const print::StockChoice* c = under_bar()) draw_sheet_map(c->stock, a.row, a.col + a.width - kMapCols, a.rows, kMapCols);
}

void draw_sheet_map(const print::LabelStock& stock, int row, int col, int rows, int cols) {
  // Half blocks make square pixels of a screen cell: two a cell down, one across.
  const double across = cols, down = 2.0 * rows;
  const double scale = std::min(across / stock.page_width, down / stock.page_height);
  const int width = std::max(1, static_cast<int>(stock.page_width * scale));
  const int height = std::max(1, static_cast<int>(stock.page_height * scale));
  const int left = col + (cols - width) / 2;
  auto label_at = [&](int px, int py) {
    const double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
    for (const print::LabelCell& c : stock.cells)
      if (x >= c.label.x && x < c.label.x + c.label.width && y >= c.label.y && y < c.label.y + c.label.height) return true;
    return false;
  };
  constexpr uint8_t kLabel = 7, kPage = 1;  // light grey labels on a blue page
  for (int r = 0; r < (height + 1) / 2; ++r)
    for (int x = 0; x < width; ++x) {
      const uint8_t upper = label_at(x, 2 * r) ? kLabel : kPage;
      const uint8_t lower = 2 * r + 1 < height ? (label_at(x, 2 * r + 1) ? kLabel : kPage) : 0;
      screen::put_cell(row + r, left + x, 0xDF, static_cast<uint8_t>(lower << 4 | upper));
    }
}

// --- printer queues ----------------------------------------------------------------------

void QueueList::load() {
  error_.clear();
  queues_ = queue_source()(&error_);
}

void QueueList::start(const std::string& chosen) {
  bar_ = 0;
  for (size_t i = 0; i < queues_.size(); ++i)
    if (queues_[i].name == chosen) bar_ = i + 1;
}

bool QueueList::key(uint16_t code) {
  if (!is_move(code)) return false;
  bar_ = moved(code, bar_, queues_.size() + 1, 10);
  return true;
}

std::string QueueList::under_bar() const { return bar_ == 0 ? "" : queues_[bar_ - 1].name; }

void QueueList::draw(const ListArea& a) const {
  std::string default_name;
  for (const print::PrintQueue& q : queues_)
    if (q.is_default) default_name = q.name;
  std::vector<std::string> lines;
  lines.push_back("The system's default queue" + (default_name.empty() ? std::string(" (none is set)") : " (" + default_name + ")"));
  for (const print::PrintQueue& q : queues_) {
    std::string line = fitted(q.name, 24) + " " + fitted(q.is_default ? "default" : "", 8) + fitted(q.state, 9);
    const std::string& words = q.message.empty() ? q.info : q.message;
    lines.push_back(line + words);
  }
  const size_t top = bar_ >= static_cast<size_t>(a.rows) ? bar_ - static_cast<size_t>(a.rows) + 1 : 0;
  for (int r = 0; r < a.rows; ++r) {
    const size_t i = top + static_cast<size_t>(r);
    std::string line = i < lines.size() ? lines[i] : "";
    if (queues_.empty() && r == 1)
      line = error_.empty() ? "The system has no printer queues (lpstat -p lists them)"
                            : "The print system does not answer (" + error_ + "): is CUPS running?";
    screen::write_text(fitted(line, a.width), a.row + r, a.col, -1, i == bar_ ? a.bar : a.colour);
  }
}

}  // namespace tagset::app
