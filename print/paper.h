// The system paper size, as libpaper finds it: the PAPERSIZE variable, then the
// system's papersize setting (/etc/papersize), then libpaper's default.
#pragma once
#include <string>

namespace tagset::print {

struct Paper {
  std::string name;  // "a4", "letter"
  double width = 0;  // points
  double height = 0;
};

Paper system_paper();

// The name libpaper knows a page of `width` x `height` points by ("letter", "a4"), to
// within a point either way; empty when it knows none.
std::string paper_name(double width, double height);

}  // namespace tagset::print
