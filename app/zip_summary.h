// The summary a ZIP-order mailing prints after its labels, for bundling and traying
// the pieces: the labels of each 3-digit ZIP prefix and of each 5-digit ZIP code in
// it, those without a ZIP code, and the total. The counts are taken as the labels
// print (in ZIP order, so each code's count is one run); the lines are the summary's
// body, for the report that prints them on pages.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tagset::app {

class ZipSummary {
 public:
  // One label printed for a person with these ZIP digits (zip_digits; empty: none).
  void count(const std::string& zip);
  int total() const { return total_; }
  int without_zip() const { return without_; }
  const std::vector<std::pair<std::string, int>>& zip5() const { return zip5_; }

  // The lines, at most 78 characters each:
  //   "627          1,234   62701      12   62702      40   62703       7   62704     100"
  //   "                     62705       3"
  //   "No ZIP code      3"
  //   "Total labels   142,000"
  std::vector<std::string> lines() const;

 private:
  std::vector<std::pair<std::string, int>> zip5_;  // in the order met (ascending)
  int total_ = 0, without_ = 0;
};

}  // namespace tagset::app
