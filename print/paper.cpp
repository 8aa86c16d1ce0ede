#include "print/paper.h"

#include <paper.h>

#include <cstdlib>
#include <mutex>

namespace tagset::print {

Paper system_paper() {
  // libpaper keeps tables of its own between paperinit and paperdone; one caller at a time.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  paperinit();
  Paper p;
  char* wanted = systempapername();
  const struct paper* info = wanted != nullptr ? paperinfo(wanted) : nullptr;
  if (info == nullptr) info = paperinfo(defaultpapername());
  if (info != nullptr) {
    p.name = papername(info);
    p.width = paperpswidth(info);
    p.height = paperpsheight(info);
  } else {
    p.name = "a4";  // libpaper's own table is never empty; this only keeps the page sound
    p.width = 595;
    p.height = 842;
  }
  std::free(wanted);
  paperdone();
  return p;
}

}  // namespace tagset::print
