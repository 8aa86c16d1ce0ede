#include "print/paper.h"

#include <paper.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace tagset::print {

namespace {

// libpaper keeps tables of its own between paperinit and paperdone; one caller at a time.
std::mutex g_lock;

}  // namespace

std::string paper_name(double width, double height) {
  std::lock_guard<std::mutex> hold(g_lock);
  paperinit();
  std::string name;
  for (const struct paper* p = paperfirst(); p != nullptr && name.empty(); p = papernext(p))
    if (std::abs(paperpswidth(p) - width) <= 1 && std::abs(paperpsheight(p) - height) <= 1) name = papername(p);
  paperdone();
  return name;
}

Paper system_paper() {
  std::lock_guard<std::mutex> hold(g_lock);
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
