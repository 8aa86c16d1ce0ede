// The label stocks PRINTER SETUP offers: the continuous 1 x 3-1/2 labels first, then
// every usable stock of the template database, each with a line that says what it is
// (page, labels a sheet, label size), and the filter that typing applies to them.
#pragma once
#include <string>
#include <vector>

#include "print/label_stock.h"

namespace tagset::print {

struct StockChoice {
  LabelStock stock;
  std::string page;  // "letter", "a4", or the size: "4 x 6 in", "36 x 89 mm"
};

std::vector<StockChoice> stock_choices(const std::vector<std::string>& template_folders);

// "Avery 5160           letter           30  66.7 x 25.4 mm", cut or padded to `width`.
std::string stock_line(const StockChoice& c, int width);

// True when every word of `typed` stands in the stock's name, without regard to case,
// blanks or punctuation ("5160", "dymo 99", "avery5160"); nothing typed matches all.
bool stock_matches(const StockChoice& c, const std::string& typed);

}  // namespace tagset::print
