// Reading a PDF back as a person would see it: every word with its box, page by
// page, from poppler's `pdftotext -bbox`. Tests that need it skip when poppler-utils
// is not installed.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/deadline.h"

namespace tagset::testing {

struct PdfWord {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // points from the page's top-left
  std::string text;
  double x_mid() const { return (x_min + x_max) / 2; }
  double y_mid() const { return (y_min + y_max) / 2; }
};

struct PdfTextPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
  // The page's words joined by blanks, in the order pdftotext found them.
  std::string text() const {
    std::string out;
    for (const PdfWord& w : words) out += (out.empty() ? "" : " ") + w.text;
    return out;
  }
};

inline bool have_pdftotext() { return deadline::run_command("command -v pdftotext").status == 0; }

inline std::string unescape_xml(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::string(from).size(), to);
  }
  return s;
}

inline double attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(name) + "=\"";
  const size_t at = tag.find(key);
  return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
}

// The pages of the PDF file at `path`; empty when it cannot be read.
inline std::vector<PdfTextPage> pdf_words(const std::string& path) {
  std::vector<PdfTextPage> pages;
  const deadline::CommandResult r = deadline::run_command("pdftotext -bbox '" + path + "' - 2>/dev/null");
  if (r.status != 0) return pages;
  const std::string& xml = r.out;
  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string::npos) {
    const size_t end = xml.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = xml.substr(at, end - at + 1);
    if (tag.rfind("<page ", 0) == 0) {
      pages.push_back(PdfTextPage{attribute(tag, "width"), attribute(tag, "height"), {}});
    } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
      const size_t close = xml.find("</word>", end);
      PdfWord w{attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax"),
                unescape_xml(xml.substr(end + 1, close - end - 1))};
      pages.back().words.push_back(w);
    }
    at = end + 1;
  }
  return pages;
}

}  // namespace tagset::testing
