#include "print/stock_database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "platform/folders.h"
#include "platform/whole_file.h"
#include "print/length.h"

namespace tagset::print {

namespace {

constexpr int kMaxCells = 10000;  // no real sheet comes near; guards against a broken template
// The database's largest file is under 100 KB; a file far past that is no template
// file (a device such as /dev/zero would otherwise be read until memory runs out).
constexpr size_t kMostTemplateBytes = 64u << 20;

// `a` cut to what lies inside `b` (a width or height of 0 or less: nothing does).
Rect intersection(const Rect& a, const Rect& b) {
  const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return Rect{x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

// How far `a` and `b` overlap, the lesser of across and down (0: they do not).
double overlap(const Rect& a, const Rect& b) {
  const Rect both = intersection(a, b);
  return both.width > 0 && both.height > 0 ? std::min(both.width, both.height) : 0;
}

bool same_place(const Rect& a, const Rect& b) {
  constexpr double kSame = 0.01;  // points
  return std::abs(a.x - b.x) < kSame && std::abs(a.y - b.y) < kSame && std::abs(a.width - b.width) < kSame &&
         std::abs(a.height - b.height) < kSame;
}

// The cells with those that lie exactly on an earlier one left out (a template that
// lists a layout twice), then how far any two text areas overlap, at the most: cells in
// order of their left edge, each compared with those that start before it ends.
double drop_repeats_and_measure_overlap(std::vector<LabelCell>& cells) {
  std::vector<LabelCell> kept;
  for (const LabelCell& c : cells) {
    if (std::none_of(kept.begin(), kept.end(), [&c](const LabelCell& k) { return same_place(k.label, c.label); }))
      kept.push_back(c);
  }
  cells = std::move(kept);
  std::vector<const Rect*> by_left;
  for (const LabelCell& c : cells) by_left.push_back(&c.text);
  std::sort(by_left.begin(), by_left.end(), [](const Rect* a, const Rect* b) { return a->x < b->x; });
  double most = 0;
  for (size_t i = 0; i < by_left.size(); ++i)
    for (size_t j = i + 1; j < by_left.size() && by_left[j]->x < by_left[i]->x + by_left[i]->width; ++j)
      most = std::max(most, overlap(*by_left[i], *by_left[j]));
  return most;
}

// How far `r` reaches past the edges of a page of `width` x `height`, at the most.
double past_the_page(const Rect& r, double width, double height) {
  return std::max({-r.x, -r.y, r.x + r.width - width, r.y + r.height - height, 0.0});
}

std::string lower(std::string_view s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// The form names are compared in: letters and digits only, in lower case, so that
// "avery5160", "AVERY 5160" and "Avery-5160" all name "Avery 5160".
std::string normalise(std::string_view s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

std::vector<std::string> xml_files(const std::string& folder) {
  std::vector<std::string> out;
  for (const std::string& n : platform::folder_entries(folder))
    if (n.size() > 4 && lower(n.substr(n.size() - 4)) == ".xml") out.push_back(folder + "/" + n);
  std::sort(out.begin(), out.end());
  return out;
}

struct Size {
  double width = 0;
  double height = 0;
};

// The templates and paper sizes of the folders (or of one custom file), in file-name
// order, then in the order each file lists them.
struct Database {
  std::vector<std::unique_ptr<pugi::xml_document>> documents;
  std::vector<pugi::xml_node> templates;
  std::map<std::string, pugi::xml_node> by_name;  // normalised brand and part: the first template so named
  std::map<std::string, Size> papers;              // by lower-case id

  void add_template(pugi::xml_node t) {
    templates.push_back(t);
    by_name.emplace(normalise(std::string(t.attribute("brand").value()) + " " + t.attribute("part").value()), t);
  }

  void add_paper(pugi::xml_node p) {
    const auto w = parse_length(p.attribute("width").value());
    const auto h = parse_length(p.attribute("height").value());
    const std::string id = lower(p.attribute("id").value());
    if (w && h && !id.empty() && !papers.count(id)) papers[id] = Size{*w, *h};
  }

  // False when the file cannot be read as XML; *error then says why, and *opened
  // whether it could be opened at all.
  bool load(const std::string& path, std::string* error, bool* opened = nullptr) {
    std::string text;
    const platform::WholeFile read =
        platform::read_whole_file(path, &text, kMostTemplateBytes, platform::Links::kFollow);
    if (opened) *opened = read != platform::WholeFile::kNotOpened;
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r;
    if (read == platform::WholeFile::kRead) {
      r = doc->load_buffer(text.data(), text.size());
    } else {
      r.status = read == platform::WholeFile::kNotOpened ? pugi::status_file_not_found : pugi::status_io_error;
    }
    if (!r) {
      if (error) *error = "not readable as a label template file (" + std::string(r.description()) + ")";
      return false;
    }
    const pugi::xml_node root = doc->document_element();
    const std::string kind = root.name();
    if (kind == "Glabels-paper-sizes") {
      for (pugi::xml_node p : root.children("Paper-size")) add_paper(p);
    } else if (kind == "Glabels-templates") {
      for (pugi::xml_node t : root.children("Template")) add_template(t);
    } else if (kind == "Template") {
      add_template(root);
    }
    documents.push_back(std::move(doc));
    return true;
  }

  void load_folders(const std::vector<std::string>& folders) {
    for (const std::string& f : folders)
      for (const std::string& file : xml_files(f)) load(file, nullptr);
  }

  // Through the map: every template's `equiv` is looked up, for each of thousands.
  pugi::xml_node find(std::string_view brand_and_part) const {
    const auto it = by_name.find(normalise(brand_and_part));
    return it == by_name.end() ? pugi::xml_node() : it->second;
  }
};

std::string name_of(pugi::xml_node t) {
  return std::string(t.attribute("brand").value()) + " " + t.attribute("part").value();
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A length attribute that must be there and make sense (not negative); `fallback` for
// an attribute that may be left out.
bool length_of(pugi::xml_node n, const char* attr, double* out, std::optional<double> fallback = std::nullopt) {
  const pugi::xml_attribute a = n.attribute(attr);
  if (!a) {
    if (!fallback) return false;
    *out = *fallback;
    return true;
  }
  const auto v = parse_length(a.value());
  if (!v || !std::isfinite(*v)) return false;
  *out = *v;
  return true;
}

// The template's own geometry: `t` is the one named, `g` the one its equiv led to.
StockLookup build(pugi::xml_node t, pugi::xml_node g, const Database& db) {
  StockLookup out;
  const std::string name = name_of(t);
  auto fail = [&](const std::string& why) {
    out.error = "Label stock " + quoted(name) + ": " + why;
    return out;
  };
  LabelStock s;
  s.name = name;
  s.description = g.attribute("_description") ? g.attribute("_description").value() : g.attribute("description").value();

  const std::string size = g.attribute("size").value();
  if (size.empty() || lower(size) == "other") {
    if (!length_of(g, "width", &s.page_width) || !length_of(g, "height", &s.page_height))
      return fail("the template gives no page size");
  } else {
    const auto p = db.papers.find(lower(size));
    if (p == db.papers.end()) return fail("unknown paper size " + quoted(size));
    s.page_width = p->second.width;
    s.page_height = p->second.height;
  }
  if (s.page_width <= 0 || s.page_height <= 0) return fail("the template gives no page size");

  bool any_label = false;
  for (pugi::xml_node label : g.children()) {
    const std::string kind = label.name();
    if (kind.rfind("Label-", 0) != 0) continue;
    any_label = true;
    if (kind != "Label-rectangle") return fail("the labels are not rectangular; only rectangular labels can be printed");
    double w = 0, h = 0;
    if (!length_of(label, "width", &w) || !length_of(label, "height", &h) || w <= 0 || h <= 0)
      return fail("the template's label size cannot be read");
    double corner = 0;
    if (!length_of(label, "round", &corner, 0.0) || corner < 0) corner = 0;
    Rect text{0, 0, w, h};
    if (pugi::xml_node m = label.child("Markup-margin")) {
      double margin = 0;
      if (!length_of(m, "size", &margin) || margin < 0 || 2 * margin >= std::min(w, h))
        return fail("the template's markup margin cannot be used");
      text = Rect{margin, margin, w - 2 * margin, h - 2 * margin};
    } else if (pugi::xml_node r = label.child("Markup-rect")) {
      Rect area;
      if (!length_of(r, "x1", &area.x) || !length_of(r, "y1", &area.y) || !length_of(r, "w", &area.width) ||
          !length_of(r, "h", &area.height) || area.width <= 0 || area.height <= 0)
        return fail("the template's markup area cannot be used");
      // Text stays on its label, even where the area drawn for it reaches further.
      text = intersection(area, Rect{0, 0, w, h});
      if (text.width <= 0 || text.height <= 0) return fail("the template's markup area cannot be used");
    }
    for (pugi::xml_node layout : label.children("Layout")) {
      const long nx = std::strtol(layout.attribute("nx").value(), nullptr, 10);
      const long ny = std::strtol(layout.attribute("ny").value(), nullptr, 10);
      double x0 = 0, y0 = 0, dx = 0, dy = 0;
      if (nx < 1 || ny < 1 || nx > kMaxCells || ny > kMaxCells || nx * ny > kMaxCells || !length_of(layout, "x0", &x0, 0.0) ||
          !length_of(layout, "y0", &y0, 0.0) || !length_of(layout, "dx", &dx, 0.0) || !length_of(layout, "dy", &dy, 0.0))
        return fail("the template's layout cannot be read");
      for (long iy = 0; iy < ny; ++iy) {
        for (long ix = 0; ix < nx; ++ix) {
          LabelCell c;
          c.label = Rect{x0 + ix * dx, y0 + iy * dy, w, h};
          c.corner = std::min(corner, std::min(w, h) / 2);
          c.text = Rect{c.label.x + text.x, c.label.y + text.y, text.width, text.height};
          s.cells.push_back(c);
          if (s.cells.size() > static_cast<size_t>(kMaxCells)) return fail("the template's layout cannot be read");
        }
      }
    }
  }
  if (!any_label || s.cells.empty()) return fail("the template has no labels");
  char mm[32];
  const double overlapping = drop_repeats_and_measure_overlap(s.cells);
  if (overlapping > kEdgeSlack) {
    std::snprintf(mm, sizeof mm, "%.1f", overlapping / kPointsPerMm);
    return fail(std::string("the template's labels overlap by ") + mm + " mm, so that their text would print over each other");
  }
  double past = 0;
  for (const LabelCell& c : s.cells) past = std::max(past, past_the_page(c.text, s.page_width, s.page_height));
  if (past > kEdgeSlack) {
    std::snprintf(mm, sizeof mm, "%.1f", past / kPointsPerMm);
    return fail(std::string("the template puts labels ") + mm + " mm past the edge of the page, where they would not be printed");
  }
  // Never closer to the cut than the safe margin, whatever the template allows.
  for (LabelCell& c : s.cells) {
    const Rect& l = c.label;
    c.text = intersection(c.text, Rect{l.x + kSafeMargin, l.y + kSafeMargin, l.width - 2 * kSafeMargin,
                                       l.height - 2 * kSafeMargin});
    if (c.text.width <= 0 || c.text.height <= 0)
      return fail("the labels are too small to hold text 3.2 mm inside their edges");
  }
  place_cells_on_map(s);
  out.stock = std::move(s);
  return out;
}

// Follows `equiv` to the template that has the geometry (same brand).
pugi::xml_node resolve(pugi::xml_node t, const Database& db) {
  for (int hops = 0; hops < 16 && t && t.attribute("equiv"); ++hops)
    t = db.find(std::string(t.attribute("brand").value()) + " " + t.attribute("equiv").value());
  return t && !t.attribute("equiv") ? t : pugi::xml_node();
}

// For a name the database does not have: the rectangular stocks whose part is that
// name, or else whose name holds it, as "; perhaps ..." (nothing when none is).
std::string near_names(const std::string& name, const Database& db) {
  constexpr size_t kShown = 3;
  const std::string want = normalise(name);
  std::vector<std::string> parts, holding;
  for (pugi::xml_node t : db.templates) {
    const pugi::xml_node g = resolve(t, db);
    if (!g || !g.child("Label-rectangle")) continue;  // it could not be printed on
    const std::string full = name_of(t);
    if (normalise(t.attribute("part").value()) == want) parts.push_back(full);
    if (normalise(full).find(want) != std::string::npos) holding.push_back(full);
  }
  const std::vector<std::string>& near = parts.empty() ? holding : parts;
  if (want.empty() || near.empty()) return "";
  std::string out = "; perhaps ";
  for (size_t i = 0; i < std::min(kShown, near.size()); ++i) out += (i == 0 ? "" : ", ") + quoted(near[i]);
  if (near.size() > kShown) out += " (" + std::to_string(near.size()) + " in all)";
  return out;
}

bool is_xml_name(const std::string& name) { return name.size() > 4 && lower(name.substr(name.size() - 4)) == ".xml"; }

bool is_path(const std::string& name) { return name.find('/') != std::string::npos || is_xml_name(name); }

}  // namespace

std::vector<std::string> template_folders() {
  const char* env = std::getenv("XDG_DATA_DIRS");
  const std::string dirs = env != nullptr && *env != '\0' ? env : "/usr/local/share:/usr/share";
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string d = dirs.substr(start, end - start);
    if (!d.empty() && platform::is_folder(d + "/libglabels-3.0/templates")) out.push_back(d + "/libglabels-3.0/templates");
    start = end + 1;
  }
  return out;
}

StockLookup find_stock(const std::string& name, const std::vector<std::string>& folders) {
  StockLookup out;
  if (normalise(name).empty() || normalise(name) == normalise(kContinuousStockName)) {
    out.stock = continuous_stock();
    return out;
  }
  Database db;
  // A name is a file when it ends in .xml, or holds a "/" and is no stock's name (some
  // stocks have one in theirs: "Ascom A4/24/MKII").
  bool file = is_path(name);
  if (file && !is_xml_name(name) && !folders.empty()) {
    db.load_folders(folders);
    file = !db.find(name);
  }
  if (file) {
    db = Database{};
    std::string why;
    bool opened = false;
    if (!db.load(name, &why, &opened)) {
      out.error = "Label stock file " + quoted(name) + (opened ? " is " + why : " cannot be opened");
      return out;
    }
    std::vector<pugi::xml_node> own = db.templates;
    db.load_folders(folders);  // paper sizes, and equivalents the file names
    if (db.papers.empty()) {
      db.papers["a4"] = Size{210 * kPointsPerMm, 297 * kPointsPerMm};
      db.papers["us-letter"] = Size{8.5 * kPointsPerInch, 11 * kPointsPerInch};
    }
    for (pugi::xml_node t : own) {
      const pugi::xml_node g = resolve(t, db);
      if (g) return build(t, g, db);
    }
    out.error = "Label stock file " + quoted(name) + " holds no label template";
    return out;
  }
  if (folders.empty()) {
    out.error = "Label stock " + quoted(name) + " is unknown: the label stock database (package glabels-data) is not installed";
    return out;
  }
  if (db.templates.empty()) db.load_folders(folders);
  const pugi::xml_node t = db.find(name);
  if (!t) {
    out.error = "Label stock " + quoted(name) + " is unknown (the name is brand and part, as \"Avery 5160\")" +
                near_names(name, db);
    return out;
  }
  const pugi::xml_node g = resolve(t, db);
  if (!g) {
    out.error = "Label stock " + quoted(name_of(t)) + ": its equivalent " + quoted(t.attribute("equiv").value()) +
                " is not in the database";
    return out;
  }
  return build(t, g, db);
}

std::vector<std::string> list_stocks(const std::string& word, const std::vector<std::string>& folders) {
  Database db;
  db.load_folders(folders);
  std::vector<std::string> out;
  const std::string want = normalise(word);
  for (pugi::xml_node t : db.templates) {
    const std::string name = name_of(t);
    if (normalise(name).find(want) == std::string::npos) continue;
    const pugi::xml_node g = resolve(t, db);
    if (!g) continue;
    const StockLookup s = build(t, g, db);
    if (!s.stock) continue;
    const LabelCell& c = s.stock->cells.front();
    char line[512];
    std::snprintf(line, sizeof line, "%-28s %3d labels  %.1f x %.1f mm  %s", name.c_str(), s.stock->labels_per_sheet(),
                  c.label.width / kPointsPerMm, c.label.height / kPointsPerMm, s.stock->description.c_str());
    out.push_back(line);
  }
  return out;
}

std::vector<LabelStock> usable_stocks(const std::vector<std::string>& folders) {
  Database db;
  db.load_folders(folders);
  std::vector<LabelStock> out;
  for (pugi::xml_node t : db.templates) {
    const pugi::xml_node g = resolve(t, db);
    if (!g) continue;
    StockLookup s = build(t, g, db);
    if (s.stock) out.push_back(std::move(*s.stock));
  }
  return out;
}

}  // namespace tagset::print
