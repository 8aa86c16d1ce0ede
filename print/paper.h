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

}  // namespace tagset::print
