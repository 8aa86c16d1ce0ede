// The geometry of a label stock read straight from the installed template database
// (glabels-data), for tests to check printed labels against the templates themselves
// rather than against numbers copied from them. It reads only what rectangular
// templates say: page size, label size, markup margin or area, layouts, equivalents.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace tagset::testing {

inline constexpr const char* kInstalledTemplates = "/usr/share/libglabels-3.0/templates";

inline bool have_label_templates() { return std::filesystem::exists(std::string(kInstalledTemplates) + "/paper-sizes.xml"); }

struct TemplateRect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py, double slack = 0.01) const {
    return px >= x - slack && px <= x + w + slack && py >= y - slack && py <= y + h + slack;
  }
};

struct TemplateGeometry {
  double page_w = 0, page_h = 0;
  std::vector<TemplateRect> labels;  // in fill order
  std::vector<TemplateRect> text;    // the same labels inside their markup
};

inline double template_length(const char* v) {
  char* end = nullptr;
  const double n = std::strtod(v, &end);
  const std::string unit = end;
  if (unit.find("in") != std::string::npos) return n * 72;
  if (unit.find("mm") != std::string::npos) return n * 72 / 25.4;
  return n;  // pt, or no unit
}

// The stock "brand part" as the installed files describe it (empty labels when absent).
inline TemplateGeometry template_geometry(const std::string& brand, const std::string& part) {
  TemplateGeometry g;
  std::vector<std::unique_ptr<pugi::xml_document>> docs;
  pugi::xml_node found;
  std::string want = part;
  for (int hop = 0; hop < 4; ++hop) {
    found = {};
    for (const auto& f : std::filesystem::directory_iterator(kInstalledTemplates)) {
      auto doc = std::make_unique<pugi::xml_document>();
      if (!doc->load_file(f.path().c_str())) continue;
      for (pugi::xml_node t : doc->document_element().children("Template"))
        if (brand == t.attribute("brand").value() && want == t.attribute("part").value()) found = t;
      docs.push_back(std::move(doc));
      if (found) break;
    }
    if (!found || !found.attribute("equiv")) break;
    want = found.attribute("equiv").value();
  }
  if (!found) return g;
  const std::string size = found.attribute("size").value();
  if (size == "Other") {
    g.page_w = template_length(found.attribute("width").value());
    g.page_h = template_length(found.attribute("height").value());
  } else {
    pugi::xml_document papers;
    papers.load_file((std::string(kInstalledTemplates) + "/paper-sizes.xml").c_str());
    for (pugi::xml_node p : papers.document_element().children("Paper-size"))
      if (size == p.attribute("id").value()) {
        g.page_w = template_length(p.attribute("width").value());
        g.page_h = template_length(p.attribute("height").value());
      }
  }
  const pugi::xml_node label = found.child("Label-rectangle");
  const double w = template_length(label.attribute("width").value());
  const double h = template_length(label.attribute("height").value());
  TemplateRect inner{0, 0, w, h};
  if (pugi::xml_node m = label.child("Markup-margin")) {
    const double s = template_length(m.attribute("size").value());
    inner = {s, s, w - 2 * s, h - 2 * s};
  } else if (pugi::xml_node r = label.child("Markup-rect")) {
    inner = {template_length(r.attribute("x1").value()), template_length(r.attribute("y1").value()),
             template_length(r.attribute("w").value()), template_length(r.attribute("h").value())};
  }
  for (pugi::xml_node layout : label.children("Layout")) {
    const int nx = layout.attribute("nx").as_int(), ny = layout.attribute("ny").as_int();
    const double x0 = template_length(layout.attribute("x0").value()), y0 = template_length(layout.attribute("y0").value());
    const double dx = template_length(layout.attribute("dx").value()), dy = template_length(layout.attribute("dy").value());
    for (int iy = 0; iy < ny; ++iy)
      for (int ix = 0; ix < nx; ++ix) {
        const TemplateRect l{x0 + ix * dx, y0 + iy * dy, w, h};
        g.labels.push_back(l);
        g.text.push_back({l.x + inner.x, l.y + inner.y, inner.w, inner.h});
      }
  }
  return g;
}

}  // namespace tagset::testing
