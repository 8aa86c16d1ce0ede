#include "app/zip_summary.h"

#include <cstdio>

namespace tagset::app {

namespace {

constexpr size_t kCodesALine = 4;

// 142000 as "142,000".
std::string grouped(int n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string right(const std::string& s, size_t width) { return std::string(width > s.size() ? width - s.size() : 0, ' ') + s; }

}  // namespace

void ZipSummary::count(const std::string& zip) {
  ++total_;
  if (zip.size() < 5) {
    ++without_;
    return;
  }
  const std::string five = zip.substr(0, 5);
  if (zip5_.empty() || zip5_.back().first != five) zip5_.push_back({five, 0});
  ++zip5_.back().second;
}

std::vector<std::string> ZipSummary::lines() const {
  std::vector<std::string> out;
  out.push_back("Prefix     Labels   ZIP codes and their labels");
  out.push_back("");
  for (size_t i = 0; i < zip5_.size();) {
    const std::string prefix = zip5_[i].first.substr(0, 3);
    size_t end = i;
    int labels = 0;
    while (end < zip5_.size() && zip5_[end].first.compare(0, 3, prefix) == 0) labels += zip5_[end++].second;
    std::string line = prefix + right(grouped(labels), 14);
    for (size_t k = i; k < end; ++k) {
      if (k > i && (k - i) % kCodesALine == 0) {
        out.push_back(line);
        line = std::string(17, ' ');
      }
      line += "   " + zip5_[k].first + right(grouped(zip5_[k].second), 8);
    }
    out.push_back(line);
    i = end;
  }
  if (without_ > 0) {
    out.push_back("");
    out.push_back("No ZIP code" + right(grouped(without_), 6));
  }
  out.push_back("");
  out.push_back("Total labels" + right(grouped(total_), 10));
  return out;
}

}  // namespace tagset::app
