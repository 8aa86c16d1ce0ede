// The lists PRINTER SETUP shows in its lower part while a field is being chosen: the
// label stocks (filtered as the user types, with the sheet map of the one under the
// bar) and the system's printer queues (the default marked, each with its state). Each
// keeps its bar and draws itself in the list area of the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/print_queues.h"
#include "print/stock_choices.h"

namespace tagset::app {

// Where the lists draw: the list area's first row and column (screen coordinates),
// its rows and width.
struct ListArea {
  int row = 11, col = 3, rows = 10, width = 76;
  uint8_t colour = 0x0E, bar = 0x70;
};

class StockList {
 public:
  // The stocks, read the first time (a second or so for the whole database).
  void load();
  bool loaded() const { return loaded_; }
  // Starts a visit: the filter empty, the bar on the stock named `chosen`.
  void start(const std::string& chosen);
  // A key on the stock field: characters and Backspace edit the filter, the arrow and
  // page keys move the bar. False for a key it does not take.
  bool key(uint16_t code);
  const std::string& filter() const { return filter_; }
  // The stock under the bar; nullptr when the filter leaves none.
  const print::StockChoice* under_bar() const;
  void draw(const ListArea& a) const;
  size_t shown() const { return matching_.size(); }

 private:
  void refilter();
  std::vector<print::StockChoice> all_;
  std::vector<size_t> matching_;
  std::string filter_;
  size_t bar_ = 0;
  bool loaded_ = false;
};

// The sheet map of `stock` in the rectangle at row, col: the page drawn to scale in
// half blocks, labels light on a dark page.
void draw_sheet_map(const print::LabelStock& stock, int row, int col, int rows, int cols);

class QueueList {
 public:
  // Asks the system for its queues (through the source set with use_queue_source).
  void load();
  // Starts a visit: the bar on `chosen` ("" the system's default queue).
  void start(const std::string& chosen);
  bool key(uint16_t code);
  // The queue under the bar ("" for the system's default).
  std::string under_bar() const;
  void draw(const ListArea& a) const;

 private:
  std::vector<print::PrintQueue> queues_;
  std::string error_;
  size_t bar_ = 0;  // 0: the system's default; then the queues
};

// Where the queues come from: the system's spooler unless a test sets another source.
using QueueSource = std::function<std::vector<print::PrintQueue>(std::string* error)>;
void use_queue_source(QueueSource source);

}  // namespace tagset::app
