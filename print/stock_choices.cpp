#include "print/stock_choices.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "print/length.h"
#include "print/paper.h"
#include "print/stock_database.h"

namespace tagset::print {

namespace {

// Letters and digits only, in lower case.
std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// A length to a tenth, without a ".0": "66.7", "36".
std::string tenths(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string t = buf;
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t;
}

// A size in the unit it was most likely made in: whole or half inches, else millimetres.
std::string size_text(double width, double height) {
  const double wi = width / kPointsPerInch, hi = height / kPointsPerInch;
  const auto halves = [](double v) { return std::abs(v * 2 - std::round(v * 2)) < 0.01; };
  if (halves(wi) && halves(hi)) return tenths(wi) + " x " + tenths(hi) + " in";
  return tenths(width / kPointsPerMm) + " x " + tenths(height / kPointsPerMm) + " mm";
}

StockChoice choice_of(LabelStock s) {
  StockChoice c;
  c.page = paper_name(s.page_width, s.page_height);
  if (c.page.empty()) c.page = size_text(s.page_width, s.page_height);
  c.stock = std::move(s);
  return c;
}

}  // namespace

std::vector<StockChoice> stock_choices(const std::vector<std::string>& template_folders) {
  std::vector<StockChoice> out;
  out.push_back(choice_of(continuous_stock()));
  for (LabelStock& s : usable_stocks(template_folders)) out.push_back(choice_of(std::move(s)));
  return out;
}

std::string stock_line(const StockChoice& c, int width) {
  const LabelCell& cell = c.stock.cells.front();
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-20.20s %-14.14s %4d  %s", c.stock.name.c_str(), c.page.c_str(),
                c.stock.labels_per_sheet(), size_text(cell.label.width, cell.label.height).c_str());
  std::string line = buf;
  line.resize(static_cast<size_t>(width), ' ');
  return line;
}

bool stock_matches(const StockChoice& c, const std::string& typed) {
  const std::string name = squeezed(c.stock.name);
  size_t at = 0;
  while (at < typed.size()) {
    size_t end = typed.find(' ', at);
    if (end == std::string::npos) end = typed.size();
    const std::string word = squeezed(typed.substr(at, end - at));
    if (!word.empty() && name.find(word) == std::string::npos) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace tagset::print
