// Printing as PDF through the program: mailing labels for a category on real label
// stock from the chosen cell on, checked against the installed templates by reading
// the PDF back; the category list and the order form on paper; the START AT LABEL
// window; settings that cannot be followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/mailing_choice.h"
#include "app/print_output.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "print/converting_printer.h"
#include "print/stock_database.h"
#include "screen/install.h"
#include "screen/keyboard.h"
#include "tests/app/print_fixture.h"
#include "tests/label_templates.h"
#include "tests/pdf_words.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using tagset::testing::PdfTextPage;
using tagset::testing::PdfWord;
using tagset::testing::TemplateGeometry;
using tagset::testing::TemplateRect;

class PrintPdf : public PrintFixture {
 protected:
  void SetUp() override {
    if (!tagset::testing::have_pdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
    old_paper_ = std::getenv("PAPERSIZE") ? std::optional<std::string>(std::getenv("PAPERSIZE")) : std::nullopt;
    ::setenv("PAPERSIZE", "letter", 1);
  }
  void TearDown() override {
    old_paper_ ? ::setenv("PAPERSIZE", old_paper_->c_str(), 1) : ::unsetenv("PAPERSIZE");
    use_pdf_output(nullptr);
  }

  // Runs `body` in the program printing PDF into out.pdf in the test folder (with
  // `stock`; "pipe" sends it to the in-memory printer instead).
  int run_pdf(const std::string& stock, const std::function<void()>& body, bool pipe = false,
              const std::string& offset = "0 0", const std::string& file = "out.pdf") {
    print::OutputSettings s;
    s.pdf = true;
    s.pdf_to_file = !pipe;
    s.path = path(file);
    s.stock = stock;
    s.offset = offset;
    std::vector<std::string> folders;
    if (tagset::testing::have_label_templates()) folders.push_back(tagset::testing::kInstalledTemplates);
    output_.emplace(s, &printer, print::LabelPositions(path("state/label-positions")), folders);
    use_pdf_output(&*output_);
    const int code = run_whole_program(platform::Platform{&clock, &term, &files, &*output_}, {},
                                       [&body](Program& program) {
                                         program.on_start = [&body] {
                                           screen::install_screen_hooks();
                                           share_or_create_files();
                                           body();
                                           end_program(0);
                                         };
                                       });
    use_pdf_output(nullptr);
    return code;
  }
  std::vector<PdfTextPage> pdf() { return tagset::testing::pdf_words(path("out.pdf")); }
  // Three members of category 1, in ZIP order Brown, Cole, Able.
  static void three_members() {
    add_category(1, "Members");
    add_person({.name = "Able, Zed", .address = "9 Pine", .city = "Chicago", .state = "IL", .zip = "60601", .cats = {1}});
    add_person({.name = "Brown, Ann", .address = "4 Elm", .city = "Ames", .state = "IA", .zip = "50010", .cats = {1}});
    add_person({.name = "Cole, Bo", .address = "5 Oak", .city = "Ames", .state = "IA", .zip = "50011", .cats = {1}});
  }
  // Category 1's labels in ZIP order, then the menu's wait, where the note shows.
  static void zip_order_mailing() {
    mailing_choice() = MailingChoice{.categories = {1}, .order = MailingOrder::kZip};
    invoke_procedure(G.proc.PRNT_LABELS);
    screen::read_key();
  }
  // Keys for a window that opens once printing has begun: the print loop's check for
  // Ctrl-Esc would take (and drop) keys that are already typed.
  void later() { term.push_idle(1); }

  // Forty people in category 1, stored out of name order; their labels' words in name order.
  std::vector<std::vector<std::string>> seed_forty() {
    seed([] {
      add_category(1, "Members");
      for (int i = 39; i >= 0; --i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        add_person({.name = "Person" + n + ", Ann", .address = std::to_string(i + 1) + " Main St", .city = "Springfield",
                    .state = "IL", .zip = "627" + n, .cats = {1}});
      }
    });
    std::vector<std::vector<std::string>> labels;
    for (int i = 0; i < 40; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      labels.push_back({"Ann", "Person" + n, std::to_string(i + 1), "Main", "St", "Springfield,", "IL", "627" + n});
    }
    return labels;
  }
  // Checks that label i of `labels` stands, word for word, inside the text area of
  // cell (first_cell - 1 + i) of the stock, sheet after sheet, and that no word is
  // anywhere else.
  void expect_labels_in_cells(const std::vector<PdfTextPage>& pages, const TemplateGeometry& g, int first_cell,
                              const std::vector<std::vector<std::string>>& labels) {
    const int per_sheet = static_cast<int>(g.labels.size());
    const int sheets = (first_cell - 1 + static_cast<int>(labels.size()) + per_sheet - 1) / per_sheet;
    ASSERT_EQ(static_cast<int>(pages.size()), sheets);
    std::map<std::pair<int, int>, std::vector<std::string>> found;  // (sheet, cell) -> words
    for (int p = 0; p < sheets; ++p) {
      EXPECT_NEAR(pages[p].width, g.page_w, 0.01);
      EXPECT_NEAR(pages[p].height, g.page_h, 0.01);
      for (const PdfWord& w : pages[p].words) {
        int cell = -1;
        for (int c = 0; c < per_sheet; ++c)
          if (g.text[c].contains(w.x_min, w.y_min, 0.5) && g.text[c].contains(w.x_max, w.y_max, 0.5)) cell = c;
        ASSERT_GE(cell, 0) << "\"" << w.text << "\" on page " << p + 1 << " at " << w.x_min << "," << w.y_min
                           << " lies in no label";
        found[{p, cell}].push_back(w.text);
      }
    }
    for (size_t i = 0; i < labels.size(); ++i) {
      const int slot = first_cell - 1 + static_cast<int>(i);
      const std::pair<int, int> where(slot / per_sheet, slot % per_sheet);
      EXPECT_EQ(found[where], labels[i]) << "label " << i + 1;
      found.erase(where);
    }
    EXPECT_TRUE(found.empty()) << "words in cells no label was printed in";
  }

  std::optional<print::ConvertingPrinter> output_;
  std::optional<std::string> old_paper_;
};

// Mailing labels for category 1.
void print_mailing_labels() {
  put(G.category, 1);
  invoke_procedure(G.proc.PRNT_LABELS);
}

class PrintPdfOnStock : public PrintPdf {
 protected:
  void SetUp() override {
    PrintPdf::SetUp();
    if (IsSkipped()) return;
    if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
  }
};

TEST_F(PrintPdfOnStock, FortyMailingLabelsOnAvery5160FromLabel8) {
  const auto labels = seed_forty();
  later();
  type("8");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("Avery 5160", print_mailing_labels), 0);
  expect_labels_in_cells(pdf(), tagset::testing::template_geometry("Avery", "5160"), 8, labels);
  EXPECT_EQ(term.script_left(), 0u);
  // The picture of page 1, to look at (see the README).
  const fs::path png = fs::path(TAGSET_BUILD_DIR) / "print-preview" / "avery-5160";
  fs::create_directories(png.parent_path());
  ASSERT_EQ(deadline::run_command("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + path("out.pdf") + "' '" +
                                  png.string() + "'")
                .status,
            0);
  EXPECT_GT(fs::file_size(png.string() + ".png"), 1000u);
}

TEST_F(PrintPdfOnStock, TheSameOnAveryL7160AndTurnedOnDymo99010) {
  const auto labels = seed_forty();
  later();
  type("1");
  key(keys::kEnter);  // START AT LABEL: cell 1
  ASSERT_EQ(run_pdf("Avery L7160", print_mailing_labels), 0);
  const auto a4 = tagset::testing::template_geometry("Avery", "7160");
  expect_labels_in_cells(pdf(), a4, 1, labels);
  // One label per page on the roll: no START AT LABEL, each label turned to run along it.
  ASSERT_EQ(run_pdf("Dymo 99010", print_mailing_labels), 0);
  const auto roll = tagset::testing::template_geometry("Dymo", "99010");
  const auto pages = pdf();
  expect_labels_in_cells(pages, roll, 1, labels);
  ASSERT_FALSE(pages.empty());
  const PdfWord& first = pages[0].words[0];
  EXPECT_GT(first.y_max - first.y_min, first.x_max - first.x_min) << "the word runs up the label";
}

TEST_F(PrintPdfOnStock, OnceACellIsChosenThePrintingWindowShowsWhileTheLabelsPrint) {
  seed_forty();
  term.push_idle(10);  // the window opens later than the print loop's next look at the keys
  type("1");
  key(keys::kEnter);
  // That look, for Ctrl-Esc, while the labels are being printed:
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "START AT LABEL").first, 0) << t.dump();
    EXPECT_NE(find(t, "Printing Mailing Labels").first, 0) << t.dump();
  });
  ASSERT_EQ(run_pdf("Avery 5160", print_mailing_labels), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(pdf().size(), 2u);
}

TEST_F(PrintPdfOnStock, StartAtLabelProposesTheCellAfterTheLastLabelAndEscPrintsNothing) {
  seed([] {
    add_category(1, "Members");
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {1}});
    add_person({.name = "Cole, Bo", .address = "5 Oak St", .city = "Ames", .state = "IA", .zip = "50011", .cats = {1}});
  });
  // First job: the window proposes 1; "2", "9" makes 29, Backspace takes the 9 back: cell 2.
  later();
  expect_text(6, 14, "Start at label   1 of 30");
  type("29");
  expect_text(6, 14, "Start at label  29 of 30");
  key(keys::kBackspace);
  expect_text(6, 14, "Start at label   2 of 30");
  // The map marks cell 2 (row 1, column 2 of the sheet) and shows cell 1 as used.
  at_this_point([](platform::MemTerminal& t) {
    const auto [row, col] = find(t, "   2   3");
    ASSERT_NE(row, 0) << t.dump();
    EXPECT_EQ(t.attr(row, col + 1), 0x70);
    EXPECT_EQ(t.row_text(row).substr(col - 4, 3), "\xB0\xB0\xB0") << t.dump();
  });
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("Avery 5160", print_mailing_labels), 0);
  expect_labels_in_cells(pdf(), tagset::testing::template_geometry("Avery", "5160"), 2,
                         {{"Ann", "Brown", "4", "Elm", "St", "Ames,", "IA", "50010"},
                          {"Bo", "Cole", "5", "Oak", "St", "Ames,", "IA", "50011"}});
  // The next job is proposed cell 4; Esc there prints nothing and keeps the file as it was.
  const auto before = file_bytes("out.pdf");
  later();
  expect_text(6, 14, "Start at label   4 of 30");
  key(keys::kEsc);
  ASSERT_EQ(run_pdf("Avery 5160", [] {
              print_mailing_labels();
              EXPECT_EQ(get_long(G.category), 0);
            }),
            0);
  EXPECT_EQ(file_bytes("out.pdf"), before);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintPdf, OnASheetOfMoreThan999LabelsAnyCellCanBeChosenInAWindowThatFitsTheScreen) {
  // 40 x 40 labels: too many for a map, and numbers of four digits.
  std::ofstream(path("big.xml")) << R"(<Glabels-templates>
    <Template brand="Big" part="1600" size="Other" width="100in" height="40in">
      <Label-rectangle id="0" width="2.5in" height="1in">
        <Layout nx="40" ny="40" x0="0" y0="0" dx="2.5in" dy="1in"/>
      </Label-rectangle></Template></Glabels-templates>)";
  seed_forty();
  later();
  type("1599");
  expect_text(12, 14, "Start at label 1599 of 1600");
  at_this_point([](platform::MemTerminal& t) {
    const auto [row, col] = find(t, "START AT LABEL");
    ASSERT_NE(row, 0) << t.dump();
    EXPECT_EQ(t.row_text(row - 1).substr(10, 59), "\xC9" + std::string(57, '\xCD') + "\xBB") << t.dump();
  });
  key(keys::kEnter);
  ASSERT_EQ(run_pdf(path("big.xml"), print_mailing_labels), 0);
  EXPECT_EQ(pdf().size(), 2u);  // cells 1599 and 1600, then 1 to 38 of the next sheet
  later();
  expect_text(12, 14, "Start at label   39 of 1600");
  key(keys::kEsc);
  ASSERT_EQ(run_pdf(path("big.xml"), print_mailing_labels), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

// Two file names too long for the bottom row together: each keeps its end.
TEST_F(PrintPdf, AZipOrderMailingsNoteOfTwoLongFileNamesFitsTheRow) {
  seed(three_members);
  later();
  expect_note("3 LABELS PRINTED TO ...etter-2027.pdf, ZIP SUMMARY PRINTED TO ...zip-summary.pdf");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("", zip_order_mailing, false, "0 0", "members-and-friends-newsletter-2027.pdf"), 0);
  EXPECT_EQ(tagset::testing::pdf_words(path("members-and-friends-newsletter-2027.pdf")).size(), 3u);  // a label a page
  EXPECT_EQ(tagset::testing::pdf_words(path("members-and-friends-newsletter-2027-zip-summary.pdf")).size(), 1u);
}

// Into a PDF file, which each job replaces, the summary of a ZIP-order mailing goes to a
// file beside the labels, so that the labels are not lost under it; the note names both.
TEST_F(PrintPdf, AZipOrderMailingKeepsItsLabelsAndPutsTheSummaryInAFileBeside) {
  seed(three_members);
  later();
  expect_note("3 LABELS PRINTED TO out.pdf, ZIP SUMMARY PRINTED TO out-zip-summary.pdf");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("", zip_order_mailing), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const std::vector<PdfTextPage> labels = pdf();  // the continuous stock: a label a page
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].text(), "Ann Brown 4 Elm Ames, IA 50010");
  EXPECT_EQ(labels[1].text(), "Bo Cole 5 Oak Ames, IA 50011");
  EXPECT_EQ(labels[2].text(), "Zed Able 9 Pine Chicago, IL 60601");
  const std::vector<PdfTextPage> summary = tagset::testing::pdf_words(path("out-zip-summary.pdf"));
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_NEAR(summary[0].width, 612, 0.01);  // on the paper
  // Its lines as they read, words joined left to right.
  std::map<int, std::vector<const PdfWord*>> rows;
  for (const PdfWord& w : summary[0].words) rows[static_cast<int>(w.y_mid() / 4)].push_back(&w);
  std::vector<std::string> lines;
  for (auto& [y, words] : rows) {
    std::sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) { return a->x_min < b->x_min; });
    std::string line;
    for (const PdfWord* w : words) line += (line.empty() ? "" : " ") + w->text;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ZIP Code Summary Date: 12/22/26", "Prefix Labels ZIP codes and their labels",
                                             "500 2 50010 1 50011 1", "606 1 60601 1", "Total labels 3", "PAGE 1"}));
}

TEST_F(PrintPdf, TheCategoryListAndTheOrderFormAreDocumentsAtTenCpiAndSixLpi) {
  seed([] {
    for (int i = 1; i <= 53; ++i) add_category(i, "Group " + std::to_string(i));
  });
  // The raw bytes tell where each line stands: line n after n line feeds, column by
  // the characters since the last carriage return.
  ASSERT_EQ(run_in_program([] { invoke_procedure(G.proc.PRNT_CAT); }), 0);
  const std::string raw = printer.text();
  printer.clear();
  auto place_of = [](const std::string& bytes, const std::string& text, int* page, int* row, int* col) {
    const size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos) << text;
    *page = 0, *row = 0, *col = 0;
    for (size_t i = 0; i < at; ++i) {
      if (bytes[i] == '\f') ++*page, *row = 0;
      if (bytes[i] == '\n') ++*row;
      if (bytes[i] == '\r') *col = 0;
      if (static_cast<unsigned char>(bytes[i]) >= 32) ++*col;
    }
  };
  ASSERT_EQ(run_pdf("", [] { invoke_procedure(G.proc.PRNT_CAT); }), 0);
  auto pages = pdf();
  ASSERT_EQ(pages.size(), 2u);  // 52 categories a page
  EXPECT_NEAR(pages[0].width, 612, 0.01);  // PAPERSIZE=letter
  EXPECT_NEAR(pages[0].height, 792, 0.01);
  auto expect_at = [&](const std::vector<PdfTextPage>& pdf_pages, const std::string& bytes, const std::string& text,
                       const std::string& word) {
    int page = 0, row = 0, col = 0;
    place_of(bytes, text, &page, &row, &col);
    const size_t offset = text.find(word);
    bool seen = false;
    for (const PdfWord& w : pdf_pages[page].words) {
      if (w.text != word || std::abs(w.x_min - (18 + 7.2 * (col + offset))) > 0.5) continue;
      if (std::abs(w.y_mid() - (18 + 12 * row + 6)) > 1) continue;
      seen = true;
    }
    EXPECT_TRUE(seen) << word << " of \"" << text << "\" not at page " << page + 1 << " line " << row + 1 << " column "
                      << col + offset + 1;
  };
  expect_at(pages, raw, "Current Category List", "Current");
  expect_at(pages, raw, "Group 17 ", "17");
  expect_at(pages, raw, "Group 53 ", "Group");
  expect_at(pages, raw, "PAGE   2", "PAGE");

  ASSERT_EQ(run_in_program([] { invoke_procedure(G.proc.PRNT_RGSTR); }), 0);
  printer.clear();
  key(keys::kEnter);  // Printer Ready?
  ASSERT_EQ(run_in_program([] { invoke_procedure(G.proc.PRNT_RGSTR); }), 0);
  const std::string form = printer.text();
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("", [] { invoke_procedure(G.proc.PRNT_RGSTR); }), 0);
  pages = pdf();
  ASSERT_EQ(pages.size(), 1u);
  expect_at(pages, form, "Name          :", "Name");
  expect_at(pages, form, "Comments      :", "Comments");
  expect_at(pages, form, "(Circle One)", "(Circle");
}

TEST_F(PrintPdf, EveryLabelJobIsALabelJobOnTheContinuousStock) {
  seed([] { add_return({.name = "Home", .address = "1 Road", .city = "Town", .state = "ST", .zip = "12345"}); });
  // Return labels: three copies, one label to a page of 3-1/2 x 1 inch.
  ASSERT_EQ(run_pdf("", [] {
              mark_return("Home");
              put(G.label_count, 3);
              invoke_procedure(G.proc.PRNT_RET);
            }),
            0);
  auto pages = pdf();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NEAR(pages[0].width, 3.5 * 72, 0.01);
  EXPECT_NEAR(pages[0].height, 72, 0.01);
  EXPECT_EQ(pages[2].text(), "Home 1 Road Town, ST 12345");
  // One-time labels: two copies of five lines.
  ASSERT_EQ(run_pdf("", [] {
              put(G.one_time[0], "Line one");
              put(G.one_time[4], "Line five");
              put(G.label_count, 2);
              invoke_procedure(G.proc.PRNT_1TIM);
            }),
            0);
  pages = pdf();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].text(), "Line one Line five");
}

TEST_F(PrintPdf, AFailingPrinterIsAskedAboutAndRetryPrintsTheWholePdfOnce) {
  printer.fail_jobs(1);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "Printer off-line").first, 0) << t.dump(); });
  key('R');
  ASSERT_EQ(run_pdf("", [] {
              put(G.one_time[0], "Jane Doe");
              put(G.label_count, 2);
              invoke_procedure(G.proc.PRNT_1TIM);
            }, /*pipe=*/true),
            0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(printer.runs(), 2);
  ASSERT_EQ(printer.jobs().size(), 1u);
  std::ofstream(path("job.pdf"), std::ios::binary) << printer.jobs()[0];
  const auto pages = tagset::testing::pdf_words(path("job.pdf"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].text(), "Jane Doe");
}

// A PDF file that cannot be written is one question for the whole job, asked when it
// ends: Fail leaves no file; Retry, once the folder is there, writes the whole job.
TEST_F(PrintPdf, AnUnwritablePdfFileIsAskedAboutOncePerJob) {
  seed_forty();
  int asked = 0;
  const auto counting = [&asked] {
    auto dialog = rt().ui.critical_error;
    rt().ui.critical_error = [&asked, dialog](const CriticalError& ce) {
      ++asked;
      return dialog(ce);
    };
    print_mailing_labels();
  };
  term.push_idle(5000);  // the answers come once the labels are printed
  key('F');
  ASSERT_EQ(run_pdf("", counting, false, "0 0", "missing/out.pdf"), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(exists("missing"));

  asked = 0;
  term.push_idle(5000);
  at_this_point([this](platform::MemTerminal& t) {
    // The window says why, in the system's words, above its answers.
    const int row = find(t, "Printer off-line").first;
    ASSERT_NE(row, 0) << t.dump();
    const std::string reason = "cannot write in " + path("missing") + ": No such file or directory";
    EXPECT_EQ(t.text(row + 1, 14, 50) + t.text(row + 2, 14, 50),
              padded_to(reason.substr(0, reason.rfind(' ', 50)), 50) + padded_to(reason.substr(reason.rfind(' ', 50) + 1), 50))
        << t.dump();
    fs::create_directory(path("missing"));
  });
  key('R');
  ASSERT_EQ(run_pdf("", counting, false, "0 0", "missing/out.pdf"), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(tagset::testing::pdf_words(path("missing/out.pdf")).size(), 40u);
  EXPECT_EQ(fs::directory_iterator(path("missing"))->path().filename(), "out.pdf");  // no temporary left
}

// Labels that cannot be printed on the stock at all are said so before START AT LABEL
// asks for a cell: the label's own lines do not fit it even at 6 pt.
TEST_F(PrintPdf, LabelsThatCannotFitTheStockAreSaidSoBeforeStartAtLabelOpens) {
  std::ofstream(path("tiny.xml")) << R"(<Glabels-templates><Template brand="Tiny" part="1" size="Other"
    width="2in" height="1in"><Label-rectangle id="0" width="1in" height="0.5in">
    <Layout nx="2" ny="1" x0="0" y0="0" dx="1in" dy="0"/></Label-rectangle></Template></Glabels-templates>)";
  seed_forty();
  later();
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "START AT LABEL").first, 0) << t.dump();
    const int row = find(t, "The labels do not fit on Tiny 1: 4 lines need 9.9 mm at").first;
    ASSERT_NE(row, 0) << t.dump();
    EXPECT_NE(t.row_text(row + 1).find("6 pt, the labels have 6.3 mm. Nothing was printed."), std::string::npos)
        << t.dump();
  });
  key(keys::kEnter);
  ASSERT_EQ(run_pdf(path("tiny.xml"), print_mailing_labels), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(exists("out.pdf"));
}

// Ctrl-Esc ends the job where it stands; when that much cannot be laid out either (a
// line of wide letters too long even at 6 pt), the user is told then, not left to find
// an empty file (or the message on a later job).
TEST_F(PrintPdf, AJobStoppedWithCtrlEscThatCannotFitSaysSoAtOnce) {
  std::ofstream(path("narrow.xml")) << R"(<Glabels-templates><Template brand="Narrow" part="1" size="Other"
    width="2in" height="1in"><Label-rectangle id="0" width="2in" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle></Template></Glabels-templates>)";
  seed([] {
    add_return({.name = std::string(30, 'W'), .address = "1 Road", .city = "Town", .state = "ST", .zip = "12345"});
  });
  key(keys::kCtrlEsc);  // read by the check after the address's copies
  expect_on_screen("The labels do not fit on Narrow 1: label 1 of 2 needs");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf(path("narrow.xml"), [] {
              mark_return(std::string(30, 'W'));
              put(G.label_count, 2);
              invoke_procedure(G.proc.PRNT_RET);
            }),
            0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(exists("out.pdf"));
}

// START AT LABEL: a number past the sheet is refused on the window's message line, the
// number typed stays; T prints the stock's test sheet, and the window stays for the labels.
TEST_F(PrintPdfOnStock, StartAtLabelRefusesANumberPastTheSheetAndPrintsTheTestSheet) {
  seed([] {
    add_category(1, "Members");
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {1}});
  });
  later();
  type("31");
  expect_text(6, 14, "Start at label   3 of 30");
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "NO LABEL 31: THE SHEET HAS 30").first, 19) << t.dump();
    EXPECT_GE(t.bells(), 1);
  });
  expect_text(20, 13, "(ENTER) Print  (T) Test Sheet  (F2) Setup  (ESC) Cancel");
  key('T');
  expect_note("THE TEST SHEET PRINTED TO PRINTER.OUT");
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "NO LABEL 31").first, 0) << "the message goes with the next key\n" << t.dump();
  });
  key(keys::kEnter);
  expect_note("1 LABEL PRINTED TO PRINTER.OUT");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("Avery 5160", [] {
              print_mailing_labels();
              screen::read_key();  // the menu's wait, where the note shows
            }, /*pipe=*/true),
            0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_EQ(printer.jobs().size(), 2u);
  std::ofstream(path("sheet.pdf"), std::ios::binary) << printer.jobs()[0];
  std::ofstream(path("labels.pdf"), std::ios::binary) << printer.jobs()[1];
  const auto sheet = tagset::testing::pdf_words(path("sheet.pdf"));
  ASSERT_EQ(sheet.size(), 1u);
  ASSERT_EQ(sheet[0].words.size(), 30u);
  EXPECT_EQ(sheet[0].words[29].text, "30");
  expect_labels_in_cells(tagset::testing::pdf_words(path("labels.pdf")),
                         tagset::testing::template_geometry("Avery", "5160"), 3,
                         {{"Ann", "Brown", "4", "Elm", "St", "Ames,", "IA", "50010"}});
}

// A PDF needs no lining up in the printer: the count of one-time labels prints at once.
TEST_F(PrintPdf, OneTimeLabelsAsPdfAreNotAskedToAlignThePrinter) {
  type("2");
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "Select Number of Labels to Print").first, 0) << t.dump();
    EXPECT_EQ(find(t, "Align Printer").first, 0) << t.dump();
  });
  key(keys::kEnter);
  expect_note("2 LABELS PRINTED TO " + path("out.pdf"));
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("", [] {
              put(G.one_time[0], "Jane Doe");
              invoke_procedure(G.proc.SEL_NO1);
              screen::read_key();
            }),
            0);
  EXPECT_EQ(term.script_left(), 0u);
  const auto pages = pdf();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].text(), "Jane Doe");
}

TEST_F(PrintPdf, ASettingThatCannotBeFollowedIsShownAndNothingIsPrinted) {
  seed([] {
    add_category(1, "Members");
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {1}});
  });
  later();
  expect_on_screen("TRLOFFSET=\"1.5 2\" is not two lengths with units, as");
  key(keys::kEnter);  // the message waits for a key
  ASSERT_EQ(run_pdf("", print_mailing_labels, false, "1.5 2"), 0);
  EXPECT_FALSE(exists("out.pdf"));
  EXPECT_EQ(term.script_left(), 0u);
  expect_on_screen("Label stock \"Nobody 1\" is unknown");
  key(keys::kEnter);
  ASSERT_EQ(run_pdf("Nobody 1", [] { invoke_procedure(G.proc.PRNT_CAT); }), 0);
  EXPECT_FALSE(exists("out.pdf"));
  EXPECT_EQ(term.script_left(), 0u);
}

}  // namespace
}  // namespace tagset::app::testing
