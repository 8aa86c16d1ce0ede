// End to end: PRINTER SETUP in a real terminal (tmux, 80 x 25). The stock list is
// filtered to "5160" and Avery 5160 chosen with a PDF file; PRINT LABELS then prints on
// it, each label in its cell of the sheet; after a restart the choice is still there;
// TRLSTOCK set for a run wins over it, the setup screen says so, and the labels come
// out on that stock. Skipped without tmux, the template database or poppler's tools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/deadline.h"
#include "tests/label_templates.h"
#include "tests/pdf_words.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagset::testing::shell_quoted;

int shell(const std::string& command) { return deadline::run_command(command, 20s).status; }

class EndToEndSetup : public ::testing::Test, protected tagset::testing::TmuxClient {
 protected:
  void SetUp() override {
    if (shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
    if (!tagset::testing::have_pdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
    program_ = fs::path(TAGSET_BUILD_DIR) / "tagset";
    if (!fs::exists(program_)) GTEST_SKIP() << "build/tagset is missing";
    std::string templ = (fs::temp_directory_path() / "tagset-setup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    fs::create_directories(folder_ / "data");
    fs::create_directories(folder_ / "home");
    use_socket("tagset-setup-" + std::to_string(::getpid()));
    // Two people in category 1, one in category 2, put in with the data tool.
    std::ofstream(folder_ / "data/cats.csv") << "number,name\n1,Friends\n2,Club\n";
    std::ofstream(folder_ / "data/people.csv") << "name,address,address1,city,state,zip,phone,cat1\n"
                                                  "\"Brown,Ann\",4 Elm St,,Ames,IA,50010,,1\n"
                                                  "\"Cole,Bo\",5 Oak St,,Ames,IA,50011,,1\n"
                                                  "\"Dove,Cy\",2 Ash St,,Reno,NV,89501,,2\n";
    const std::string tool = shell_quoted((fs::path(TAGSET_BUILD_DIR) / "tagdata").string());
    ASSERT_EQ(shell("cd " + shell_quoted((folder_ / "data").string()) + " && " + tool + " import categories cats.csv && " +
                    tool + " import names people.csv >/dev/null 2>&1"),
              0);
  }
  void TearDown() override {
    kill_server();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Starts the program in the data folder with a home of its own and `env` before it.
  void start(const std::string& env = "") {
    kill_server();  // the last run's; each run has a server of its own
    use_socket("tagset-setup-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
    const std::string run =
        "cd " + shell_quoted((folder_ / "data").string()) +
        " && env -u TRLPRN -u TRLFORMAT -u TRLSTOCK -u TRLOFFSET -u TRLFONT -u XDG_CONFIG_HOME -u XDG_DATA_HOME"
        " -u XDG_STATE_HOME HOME=" +
        shell_quoted((folder_ / "home").string()) + " " + env + " " + shell_quoted(program_.string()) + "; sleep 30";
    ASSERT_EQ(shell(tmux("-f /dev/null new-session -d -x 80 -y 25 -s e2e " + shell_quoted(run))), 0);
    ASSERT_TRUE(wait_for("START PROGRAM")) << screen();
    send("Enter");
    ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  }
  void open_setup() {
    send("s");
    send("Enter");
    ASSERT_TRUE(wait_for("PRINTER SETUP  ")) << screen();
  }
  // From the main menu with the bar on PRINTER SETUP: the labels of category 1, from cell 1.
  void print_category_one() {
    send("Up");
    send("Enter");
    ASSERT_TRUE(wait_for("SELECT CATEGORY FOR LABELS")) << screen();
    send_text("1");
    send("Enter");
    ASSERT_TRUE(wait_for("START AT LABEL")) << screen();
    send("Enter");
    ASSERT_TRUE(wait_for("START AT LABEL", false)) << screen();
  }
  // Waits for the PDF to be there (it is renamed into place whole).
  std::vector<tagset::testing::PdfTextPage> labels_pdf() {
    const fs::path pdf = folder_ / "labels.pdf";
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      if (fs::exists(pdf)) break;
      std::this_thread::sleep_for(50ms);
    }
    return tagset::testing::pdf_words(pdf.string());
  }
  void expect_in_cells(const std::vector<tagset::testing::PdfTextPage>& pages, const char* brand, const char* part) {
    const auto g = tagset::testing::template_geometry(brand, part);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, g.page_w, 0.01);
    EXPECT_NEAR(pages[0].height, g.page_h, 0.01);
    // Ann Brown's words in the first cell, Bo Cole's in the second.
    for (const tagset::testing::PdfWord& w : pages[0].words) {
      const bool brown = w.text == "Ann" || w.text == "Brown" || w.text == "4" || w.text == "Elm" || w.text == "50010";
      const bool cole = w.text == "Bo" || w.text == "Cole" || w.text == "5" || w.text == "Oak" || w.text == "50011";
      EXPECT_TRUE(!brown || g.text[0].contains(w.x_mid(), w.y_mid())) << w.text;
      EXPECT_TRUE(!cole || g.text[1].contains(w.x_mid(), w.y_mid())) << w.text;
    }
    EXPECT_EQ(pages[0].text().find("Dove"), std::string::npos) << pages[0].text();
  }

  fs::path program_, folder_;
  int runs_ = 0;
};

TEST_F(EndToEndSetup, AStockFoundByTypingIsPrintedOnKeptAfterARestartAndAVariableWinsOverIt) {
  start();
  open_setup();
  send("Space");
  send("Space");
  ASSERT_TRUE(wait_for("< PDF file >")) << screen();
  send("Enter");
  send_text((folder_ / "labels.pdf").string());
  send("Enter");
  ASSERT_TRUE(wait_for("stocks  (type to find one")) << screen();
  send_text("5160");
  ASSERT_TRUE(wait_for("3 stocks")) << screen();
  EXPECT_NE(screen().find("\u2551 Avery 5160           letter           30  66.7 x 25.4 mm"), std::string::npos)
      << screen();
  send("Enter");  // the stock under the bar
  send("Enter");  // no offset
  send("Enter");  // the default font: saved
  ASSERT_TRUE(wait_for("Printer settings saved in ")) << screen();
  print_category_one();
  expect_in_cells(labels_pdf(), "Avery", "5160");
  send("End");
  send("Enter");  // QUIT PROGRAM

  // The next run has it; the screen shows it as saved.
  fs::remove(folder_ / "labels.pdf");
  start();
  open_setup();
  ASSERT_TRUE(wait_for("Label stock:   Avery 5160")) << screen();
  EXPECT_NE(screen().find("PDF file:      " + (folder_ / "labels.pdf").string()), std::string::npos) << screen();
  EXPECT_EQ(screen().find("is set: it wins"), std::string::npos) << screen();
  send("C-x");  // left unsaved
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  send("End");
  send("Enter");

  // TRLSTOCK for one run: the screen says it wins, and the labels come out on that stock.
  start("TRLSTOCK='Avery L7160'");
  open_setup();
  ASSERT_TRUE(wait_for("TRLSTOCK=\"Avery L7160\" is set: it wins over the stock chosen here")) << screen();
  EXPECT_NE(screen().find("Label stock:   Avery 5160"), std::string::npos) << screen();
  send("C-x");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  print_category_one();
  expect_in_cells(labels_pdf(), "Avery", "7160");
}

}  // namespace
}  // namespace tagset::app::testing
