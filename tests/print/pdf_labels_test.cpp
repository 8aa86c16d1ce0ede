// Labels as the PDF shows them, read back with poppler on the stocks people use:
// Avery 5160 (US Letter), Avery L7160 (A4) and a Dymo roll. Each label's block of lines
// is centred in its cell and stays 3.2 mm inside its edges; one long address leaves the
// other labels at the job's size; roll labels read clockwise; the test sheet's outlines
// lie on the template's labels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "print/render.h"
#include "print/stock_database.h"
#include "tests/deadline.h"
#include "tests/label_templates.h"
#include "tests/pdf_words.h"

namespace tagset::print {
namespace {

namespace fs = std::filesystem;
using tagset::testing::PdfTextPage;
using tagset::testing::PdfWord;
using tagset::testing::TemplateGeometry;
using tagset::testing::TemplateRect;

constexpr double kMm = 72 / 25.4;

struct Person {
  std::string name, address, address1, city;
};

// A mailing-label job as the label report prints it: four 33-column lines a label
// (the first blank for a person without a second address line), six printer lines.
std::string mailing_job(const std::vector<Person>& people) {
  const auto field = [](std::string s) {
    s.resize(33, ' ');
    return s;
  };
  std::string out = "\r";
  for (const Person& p : people) {
    const bool two = !p.address1.empty();
    out += field(two ? p.name : "") + "\n\r" + field(two ? p.address : p.name) + "\n\r" +
           field(two ? p.address1 : p.address) + "\n\r" + field(p.city) + "\r\n\n\n\r";
  }
  return out + "\r\r\r";
}

// Thirty people, every third with a second address line.
std::vector<Person> thirty() {
  std::vector<Person> out;
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i + 10);
    out.push_back({"Ann Person" + n, n + " Main Street", i % 3 == 0 ? "Apartment " + n : "",
                   "Springfield, IL 627" + n});
  }
  return out;
}

class PdfLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tagset::testing::have_pdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
    if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
    char tmpl[] = "/tmp/tagset-pdf-labels-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // The job's PDF, read back; `stock_name` from the installed database.
  std::vector<PdfTextPage> render(const std::string& stock_name, const std::string& bytes,
                                  JobKind kind = JobKind::kLabels, RenderResult* result = nullptr) {
    const StockLookup s = find_stock(stock_name, {tagset::testing::kInstalledTemplates});
    EXPECT_TRUE(s.stock) << s.error;
    if (!s.stock) return {};
    RenderRequest request;
    request.kind = kind;
    request.stock = &*s.stock;
    const RenderResult r = render_job(bytes, request);
    EXPECT_EQ(r.error, "");
    if (result != nullptr) *result = r;
    std::ofstream(pdf_path(), std::ios::binary) << r.pdf;
    return tagset::testing::pdf_words(pdf_path());
  }
  std::string pdf_path() const { return dir + "/out.pdf"; }

  std::string dir;
};

// The words of a page by the label they stand in (the template's label rectangles),
// each label's words in reading order; a word in no label fails the test.
std::vector<std::vector<PdfWord>> by_label(const PdfTextPage& page, const TemplateGeometry& g) {
  std::vector<std::vector<PdfWord>> out(g.labels.size());
  for (const PdfWord& w : page.words) {
    size_t cell = g.labels.size();
    for (size_t c = 0; c < g.labels.size(); ++c)
      if (g.labels[c].contains(w.x_mid(), w.y_mid())) cell = c;
    EXPECT_LT(cell, g.labels.size()) << "\"" << w.text << "\" lies in no label";
    if (cell < g.labels.size()) out[cell].push_back(w);
  }
  return out;
}

// How far the words of one label stand from each edge of `cell`, at the least, and the
// room above the block and below it.
struct Room {
  double left = 1e9, right = 1e9, top = 1e9, bottom = 1e9;
};
Room room(const std::vector<PdfWord>& words, const TemplateRect& cell) {
  Room r;
  for (const PdfWord& w : words) {
    r.left = std::min(r.left, w.x_min - cell.x);
    r.right = std::min(r.right, cell.x + cell.w - w.x_max);
    r.top = std::min(r.top, w.y_min - cell.y);
    r.bottom = std::min(r.bottom, cell.y + cell.h - w.y_max);
  }
  return r;
}

// The distinct baselines (by the words' boxes) of a label: its lines.
int lines_of(const std::vector<PdfWord>& words) {
  std::vector<double> tops;
  for (const PdfWord& w : words)
    if (std::none_of(tops.begin(), tops.end(), [&w](double t) { return std::abs(t - w.y_min) < 1; }))
      tops.push_back(w.y_min);
  return static_cast<int>(tops.size());
}

TEST_F(PdfLabels, ThreeAndFourLineLabelsAreCentredAndStayWellInsideTheirCells) {
  for (const auto& [stock, brand, part] : {std::tuple{"Avery 5160", "Avery", "5160"},
                                           std::tuple{"Avery L7160", "Avery", "7160"}}) {
    const TemplateGeometry g = tagset::testing::template_geometry(brand, part);
    const std::vector<Person> people = thirty();
    const auto pages = render(stock, mailing_job(people));
    ASSERT_FALSE(pages.empty()) << stock;
    const auto labels = by_label(pages[0], g);
    int three = 0, four = 0;
    for (size_t c = 0; c < labels.size(); ++c) {
      ASSERT_FALSE(labels[c].empty()) << stock << " label " << c + 1;
      const Person& p = people[c];
      // The name comes first, whatever line the raw stream put it on.
      EXPECT_EQ(labels[c][0].text, "Ann") << stock << " label " << c + 1;
      const int lines = lines_of(labels[c]);
      EXPECT_EQ(lines, p.address1.empty() ? 3 : 4) << stock << " label " << c + 1;
      (lines == 3 ? three : four)++;
      const Room r = room(labels[c], g.labels[c]);
      EXPECT_NEAR(r.top, r.bottom, 1.0) << stock << " label " << c + 1 << ": not centred";
      for (const double edge : {r.left, r.right, r.top, r.bottom})
        EXPECT_GE(edge, 3.2 * kMm - 0.01) << stock << " label " << c + 1 << ": nearer the cut than 3.2 mm";
      // From the left margin: the template's, or 3.2 mm where that is less.
      EXPECT_NEAR(r.left, std::max(3.2 * kMm, g.text[c].x - g.labels[c].x), 0.5) << stock << " label " << c + 1;
    }
    EXPECT_GT(three, 0);
    EXPECT_GT(four, 0);
  }
}

TEST_F(PdfLabels, OneLongAddressIsShrunkOnItsOwnAndTheOthersKeepTheJobsSize) {
  const TemplateGeometry g = tagset::testing::template_geometry("Avery", "7160");
  std::vector<Person> people = thirty();
  people.resize(21);
  RenderResult plain, with_long;
  const auto before = render("Avery L7160", mailing_job(people), JobKind::kLabels, &plain);
  people[4].address = "12345 Fredericksburg Boulevard";  // 30 characters: too long at the job's size
  const auto after = render("Avery L7160", mailing_job(people), JobKind::kLabels, &with_long);
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(plain.shrunk, 0);
  EXPECT_EQ(with_long.shrunk, 1);
  EXPECT_EQ(with_long.size, plain.size);
  // The height of a word's box is the font size's measure: every other label keeps it.
  const auto height = [](const std::vector<PdfWord>& words) { return words.at(0).y_max - words.at(0).y_min; };
  const auto was = by_label(before[0], g), is = by_label(after[0], g);
  for (size_t c = 0; c < g.labels.size(); ++c) {
    if (c == 4) {
      EXPECT_LT(height(is[c]), height(was[c]) - 0.5) << "the long address's label is smaller";
      const Room r = room(is[c], g.labels[c]);
      EXPECT_GE(std::min(r.left, r.right), 3.2 * kMm - 0.01) << "and fits inside its margin";
    } else {
      EXPECT_NEAR(height(is[c]), height(was[c]), 0.01) << "label " << c + 1;
    }
  }
}

TEST_F(PdfLabels, ARollLabelIsTurnedClockwiseAndReadsDownTheRoll) {
  const TemplateGeometry g = tagset::testing::template_geometry("Dymo", "99010");
  const auto pages = render("Dymo 99010", mailing_job({{"Ann Lee", "4 Elm Street", "Flat 2", "Ames, IA 50010"}}));
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PdfWord>& w = pages[0].words;
  ASSERT_EQ(pages[0].text(), "Ann Lee 4 Elm Street Flat 2 Ames, IA 50010");
  // Turned clockwise, the label's top is at the page's right: the name's line is right of
  // the street's, and a line's words follow one another down the page.
  EXPECT_GT(w[0].x_min, w[2].x_max);        // "Ann" right of "4"
  EXPECT_LT(w[0].y_max, w[1].y_min + 0.5);  // "Lee" below "Ann"
  EXPECT_GT(w[0].y_max - w[0].y_min, w[0].x_max - w[0].x_min);
  const Room r = room(w, g.labels[0]);
  EXPECT_NEAR(r.left, r.right, 1.0) << "the block is centred across the roll";
  for (const double edge : {r.left, r.right, r.top, r.bottom}) EXPECT_GE(edge, 3.2 * kMm - 0.01);
}

// The page as a grey picture at `dpi`: grey(x, y) from 0 (black) to 255 at a point.
struct Picture {
  int width = 0, height = 0;
  double scale = 1;  // pixels a point
  std::string pixels;
  int grey(double x_pt, double y_pt) const {
    const int x = static_cast<int>(x_pt * scale), y = static_cast<int>(y_pt * scale);
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]);
  }
  // The darkest pixel within a point of (x, y).
  int darkest_near(double x, double y) const {
    int d = 255;
    for (double dx = -1; dx <= 1; dx += 0.25)
      for (double dy = -1; dy <= 1; dy += 0.25) d = std::min(d, grey(x + dx, y + dy));
    return d;
  }
};

Picture picture_of(const std::string& pdf, const std::string& base, int dpi) {
  Picture p;
  const std::string cmd = "pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'";
  if (deadline::run_command(cmd).status != 0) return p;
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  p.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  p.scale = dpi / 72.0;
  if (magic != "P5" || p.pixels.size() < static_cast<size_t>(p.width * p.height)) p = Picture{};
  return p;
}

TEST_F(PdfLabels, TheTestSheetOutlinesEveryLabelOfTheTemplateAndNumbersIt) {
  for (const auto& [stock, brand, part, count] : {std::tuple{"Avery 5160", "Avery", "5160", 30},
                                                  std::tuple{"Avery L7160", "Avery", "7160", 21}}) {
    const TemplateGeometry g = tagset::testing::template_geometry(brand, part);
    const auto pages = render(stock, "", JobKind::kTestSheet);
    ASSERT_EQ(pages.size(), 1u) << stock;
    ASSERT_EQ(static_cast<int>(pages[0].words.size()), count) << stock;
    const auto labels = by_label(pages[0], g);
    for (size_t c = 0; c < labels.size(); ++c) {
      ASSERT_EQ(labels[c].size(), 1u) << stock << " label " << c + 1;
      EXPECT_EQ(labels[c][0].text, std::to_string(c + 1)) << stock;
      EXPECT_NEAR(labels[c][0].x_mid(), g.labels[c].x + g.labels[c].w / 2, 0.5) << stock << " label " << c + 1;
    }
    // The outlines, looked at as a picture: dark on each edge of every label (midway
    // along it, clear of the rounded corners), light a little inside it.
    const Picture pic = picture_of(pdf_path(), dir + "/sheet", 144);
    ASSERT_GT(pic.width, 0) << stock;
    for (size_t c = 0; c < g.labels.size(); ++c) {
      const TemplateRect& l = g.labels[c];
      const double mx = l.x + l.w / 4, my = l.y + l.h / 4;  // a quarter along: clear of the number
      EXPECT_LT(pic.darkest_near(mx, l.y), 128) << stock << " label " << c + 1 << " top";
      EXPECT_LT(pic.darkest_near(mx, l.y + l.h), 128) << stock << " label " << c + 1 << " bottom";
      EXPECT_LT(pic.darkest_near(l.x, my), 128) << stock << " label " << c + 1 << " left";
      EXPECT_LT(pic.darkest_near(l.x + l.w, my), 128) << stock << " label " << c + 1 << " right";
      EXPECT_GT(pic.darkest_near(mx, l.y + 4), 200) << stock << " label " << c + 1 << " inside";
      EXPECT_GT(pic.darkest_near(l.x + 4, my), 200) << stock << " label " << c + 1 << " inside";
    }
    // Crop marks off the first label's top-left corner, in line with its edges.
    const TemplateRect& first = g.labels.front();
    EXPECT_LT(pic.darkest_near(first.x - 2.5 * kMm, first.y), 128) << stock;
    EXPECT_LT(pic.darkest_near(first.x, first.y - 2.5 * kMm), 128) << stock;
    EXPECT_GT(pic.darkest_near(first.x - 2.5 * kMm, first.y - 2.5 * kMm), 200) << stock;
    // The picture to look at.
    const fs::path png = fs::path(TAGSET_BUILD_DIR) / "print-preview" / (std::string("test-sheet-") + part);
    fs::create_directories(png.parent_path());
    EXPECT_EQ(deadline::run_command("pdftoppm -png -r 60 -singlefile '" + pdf_path() + "' '" + png.string() + "'").status, 0);
  }
}

}  // namespace
}  // namespace tagset::print
