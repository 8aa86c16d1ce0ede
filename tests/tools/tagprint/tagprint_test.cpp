// tagprint: raw printer output laid out as PDF from the command line, and its refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

  // Runs build/tagprint with `args` in the test folder, without TRLSTOCK and TRLOFFSET.
  deadline::CommandResult tagprint(const std::string& args) {
    return deadline::run_command("cd '" + dir.string() + "' && env -u TRLSTOCK -u TRLOFFSET PAPERSIZE=a4 '" +
                                 (fs::path(TAGSET_BUILD_DIR) / "tagprint").string() + "' " + args);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }

  fs::path dir;
};

// Three one-time labels as the program prints them.
std::string three_labels() {
  std::string out = "\r\r";
  for (const char* name : {"Ann", "Bob", "Cy"}) out += std::string(name) + "\n\r\n\r\n\r\n\r\n\r \r\n\r";
  return out + "\r\r\r";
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

}  // namespace
}  // namespace tagset::tools
