// tagprint: raw printer output laid out as PDF from the command line, and its refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/deadline.h"
#include "tests/label_templates.h"
#include "tests/pdf_words.h"

namespace tagset::tools {
namespace {

namespace fs = std::filesystem;

class TagPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tagset::testing::have_pdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
    dir = fs::temp_directory_path() / ("tagprint-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs build/tagprint with `args` in the test folder, without TRLSTOCK, TRLOFFSET and
  // TRLFONT (and, in the sanitizer build, without its note of suppressed leaks on
  // standard error, which is tagprint's own).
  deadline::CommandResult tagprint(const std::string& args) {
    return deadline::run_command("cd '" + dir.string() +
                                 "' && LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" env -u TRLSTOCK -u TRLOFFSET "
                                 "-u TRLFONT PAPERSIZE=a4 '" +
                                 (fs::path(TAGSET_BUILD_DIR) / "tagprint").string() + "' " + args);
  }
  std::vector<tagset::testing::PdfTextPage> pdf(const std::string& name) {
    return tagset::testing::pdf_words((dir / name).string());
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }

  fs::path dir;
};

// One-time labels as the program prints them, one line each.
std::string one_time_labels(const std::vector<std::string>& lines) {
  std::string out = "\r\r";
  for (const std::string& line : lines) out += line + "\n\r\n\r\n\r\n\r\n\r \r\n\r";
  return out + "\r\r\r";
}
std::string three_labels() { return one_time_labels({"Ann", "Bob", "Cy"}); }

// A page of the category list as the program prints it (its closing section, the
// footer's filler line feeds and its form feed).
std::string category_list(int categories) {
  std::string out = "\r" + std::string(30, ' ') + "Current Category List         Date: 01/02/27\n\n\r" +
                    std::string(6, ' ') + "Category No  Category\r\n\n\r";
  for (int i = 1; i <= categories; ++i) out += "         " + std::to_string(10 + i) + "       Group\r\n\r";
  return out + "\r\r" + std::string(52 - categories, '\n') + "\n\r" + std::string(36, ' ') + "PAGE   1\r\n\r\f\r";
}

TEST_F(TagPrint, LaysOutLabelsFromTheStartCellAndDocumentsOnThePaper) {
  write("PRINTER.OUT", three_labels());
  if (tagset::testing::have_label_templates()) {
    const auto r = tagprint("--stock 'Avery 5160' --start 29 -o labels.pdf PRINTER.OUT");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto pages = tagset::testing::pdf_words((dir / "labels.pdf").string());
    const auto g = tagset::testing::template_geometry("Avery", "5160");
    ASSERT_EQ(pages.size(), 2u);  // cells 29 and 30, then cell 1 of the next sheet
    ASSERT_EQ(pages[0].words.size(), 2u);
    EXPECT_EQ(pages[0].words[0].text, "Ann");
    EXPECT_TRUE(g.text[28].contains(pages[0].words[0].x_min, pages[0].words[0].y_min, 0.5));
    EXPECT_TRUE(g.text[29].contains(pages[0].words[1].x_min, pages[0].words[1].y_min, 0.5));
    ASSERT_EQ(pages[1].words.size(), 1u);
    EXPECT_TRUE(g.text[0].contains(pages[1].words[0].x_min, pages[1].words[0].y_min, 0.5));
  }
  // Standard input, as a document on the system paper (PAPERSIZE=a4).
  const auto r = tagprint("--document --offset '10pt 0' < PRINTER.OUT > doc.pdf");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto pages = tagset::testing::pdf_words((dir / "doc.pdf").string());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 595.28, 0.01);
  ASSERT_EQ(pages[0].words.size(), 3u);
  EXPECT_NEAR(pages[0].words[1].x_min, 18 + 10, 0.5);  // the margin, moved by the offset
  EXPECT_NEAR(pages[0].words[1].y_mid() - pages[0].words[0].y_mid(), 6 * 12, 0.5);  // the next label, 6 lines on
}

TEST_F(TagPrint, RefusesWhatItCannotDoWithAReasonAndWritesNothing) {
  write("PRINTER.OUT", three_labels());
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--stock 'Nobody 1' -o x.pdf PRINTER.OUT", 1, "tagprint: Label stock \"Nobody 1\" is unknown"},
      {"--start 2 -o x.pdf PRINTER.OUT", 1, "tagprint: --start must be 1 to 1 on continuous 1 x 3-1/2"},
      {"--offset '1 2' -o x.pdf PRINTER.OUT", 1, "tagprint: the offset \"1 2\" is not two lengths with units"},
      {"-o x.pdf missing.out", 1, "tagprint: cannot read missing.out"},
      {"--labels --document -o x.pdf PRINTER.OUT", 2, "tagprint: --labels or --document, not both"},
      {"--frobnicate PRINTER.OUT", 2, "tagprint: unknown option --frobnicate"},
      {"--font 'Nonesuch Grotesque' -o x.pdf PRINTER.OUT", 1,
       "tagprint: TRLFONT=\"Nonesuch Grotesque\": no such font is installed (fc-list lists those that are)"},
      {"--test-sheet -o x.pdf PRINTER.OUT", 2, "tagprint: --test-sheet prints a stock's sheet, from no input"},
  };
  for (const auto& c : cases) {
    const auto r = tagprint(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.substr(0, c.says.size()), c.says) << c.args;
    EXPECT_FALSE(fs::exists(dir / "x.pdf")) << c.args;
  }
}

// An input without end fills the memory the tool may have: it says so and ends with 1
// (it used to abort on std::bad_alloc).
TEST_F(TagPrint, RunningOutOfMemoryIsSaidAndEndsWithOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run in a limited address space";
#endif
  const auto limited = deadline::run_command("cd '" + dir.string() + "' && ulimit -v 400000 && '" +
                                             (fs::path(TAGSET_BUILD_DIR) / "tagprint").string() +
                                             "' --document -o x.pdf < /dev/zero");
  EXPECT_EQ(limited.status, 1) << limited.out;
  EXPECT_EQ(limited.out, "tagprint: out of memory\n");
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

TEST_F(TagPrint, TakesTheLabelsOutOfAFileThatHoldsOtherPrintsToo) {
  // PRINTER.OUT gets every print appended: labels, a category list, labels again.
  write("PRINTER.OUT", three_labels() + category_list(2) + one_time_labels({"Di", "Ed"}));
  const auto r = tagprint("-o labels.pdf PRINTER.OUT");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "tagprint: 1 page of other prints (the category list, the order form) left out\n");
  const auto pages = pdf("labels.pdf");
  ASSERT_EQ(pages.size(), 5u);  // continuous labels, one a page
  std::string all;
  for (const auto& p : pages) all += p.text() + "|";
  EXPECT_EQ(all, "Ann|Bob|Cy|Di|Ed|");
}

TEST_F(TagPrint, SaysHowManyLabelsWereShrunkAndTakesTheLabelFontAsTheProgramDoes) {
  // On the continuous label (3-1/2 inch, 3.2 mm margins) 40 characters do not fit at 12 pt.
  write("PRINTER.OUT", one_time_labels({"Ann", std::string(40, 'M'), "Cy", "Di", "Ed"}));
  auto r = tagprint("-o labels.pdf PRINTER.OUT");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "tagprint: 1 of 5 labels printed smaller than 12.0 pt, to fit\n");
  // The proportional font by default: a narrow letter takes less room than a wide one.
  write("PRINTER.OUT", one_time_labels({"iiiiiiiiii", "MMMMMMMMMM"}));
  const auto width = [](const tagset::testing::PdfTextPage& p) { return p.words.at(0).x_max - p.words.at(0).x_min; };
  r = tagprint("-o prop.pdf PRINTER.OUT");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto prop = pdf("prop.pdf");
  ASSERT_EQ(prop.size(), 2u);
  EXPECT_LT(width(prop[0]), width(prop[1]) / 2);
  // TRLFONT=mono, or --font mono: the monospaced font, every character as wide.
  r = tagprint("--font mono -o mono.pdf PRINTER.OUT");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto mono = pdf("mono.pdf");
  ASSERT_EQ(mono.size(), 2u);
  EXPECT_NEAR(width(mono[0]), width(mono[1]), 0.01);
}

TEST_F(TagPrint, PrintsTheTestSheetOfAStock) {
  if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
  const auto r = tagprint("--test-sheet --stock avery5160 --offset '1mm 0' -o sheet.pdf");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto pages = pdf("sheet.pdf");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].words.size(), 30u);
  const auto g = tagset::testing::template_geometry("Avery", "5160");
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(pages[0].words[i].text, std::to_string(i + 1));
    // In the middle of its label, moved by the offset.
    EXPECT_NEAR(pages[0].words[i].x_mid(), g.labels[i].x + g.labels[i].w / 2 + 72 / 25.4, 0.5) << i + 1;
    EXPECT_NEAR(pages[0].words[i].y_mid(), g.labels[i].y + g.labels[i].h / 2, 1.5) << i + 1;
  }
}

}  // namespace
}  // namespace tagset::tools
