// PRINTER SETUP headless: the way from the main menu, what it saves (the file a user
// would find), a variable of the environment shown winning, the system's queues listed
// with the default marked, and leaving without saving.
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "app/printer_setup.h"
#include "app/setup_lists.h"
#include "app/station_printer.h"
#include "print/printer_settings.h"
#include "tests/app/app_fixture.h"
#include "tests/label_templates.h"
#include "tests/pdf_words.h"

namespace tagset::app::testing {
namespace {

class PrinterSetup : public AppFixture {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
    for (const char* v : {"TRLPRN", "TRLFORMAT", "TRLSTOCK", "TRLOFFSET", "TRLFONT"}) unsetenv(v);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("TRLSTOCK");
    unsetenv("TRLFONT");
    use_queue_source(print::system_queues);
  }
  // The whole program on the printer it has in the real program: the settings saved and
  // the environment's variables at the start, PRINTER SETUP's put in force at once.
  int run_on_station_printer() {
    StationPrinter station(settings_in_force());
    use_settings_applier([&station](const print::StationSettings& s) { station.use(s); });
    const int code = run_whole_program(platform::Platform{&clock, &term, &files, &station});
    use_settings_applier({});
    return code;
  }
  // From the main menu: ONE TIME LABELS with two lines, on to the window of the count.
  void one_time_labels_of_two_lines() {
    type("O");  // the item's key moves the bar there
    key(keys::kEnter);
    type(kNarrow);
    key(keys::kEnter);
    type(kWide);
    for (int i = 0; i < 4; ++i) key(keys::kEnter);
    key(keys::kEnter);  // Press (ENTER) To Proceed
  }
  // The width of the narrow line over that of the wide one, in the one label of `pdf`.
  double narrow_over_wide(const std::string& pdf) const {
    const auto pages = tagset::testing::pdf_words(path(pdf));
    EXPECT_EQ(pages.size(), 1u);
    if (pages.size() != 1 || pages[0].words.size() != 2) {
      ADD_FAILURE() << (pages.empty() ? "" : pages[0].text());
      return 0;
    }
    const auto width = [](const tagset::testing::PdfWord& w) { return w.x_max - w.x_min; };
    EXPECT_EQ(pages[0].words[0].text, kNarrow);
    return width(pages[0].words[0]) / width(pages[0].words[1]);
  }
  static constexpr const char* kNarrow = "iiiiiiiiii";
  static constexpr const char* kWide = "MMMMMMMMMM";
  // From the start screen to PRINTER SETUP: its key moves the bar there, Enter opens it.
  void open_setup() {
    start_program();
    type("S");
    key(keys::kEnter);
    expect_text(2, 34, "PRINTER SETUP");
  }
  std::string saved() const {
    std::ifstream in(folder() + "/tagset/printer.conf");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::string file_with(const std::string& lines) {
    return "# TAGSET's printer, as PRINTER SETUP saved it\n" + lines;
  }
};

TEST_F(PrinterSetup, APdfFileOnAStockFoundByTypingIsSavedForTheNextStart) {
  if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
  open_setup();
  expect_text(4, 19, "< File or device >");  // nothing saved yet: today's destination
  keys_({' ', ' '});
  expect_text(4, 19, "< PDF file >");
  key(keys::kEnter);
  type("/tmp/labels.pdf");
  key(keys::kEnter);
  type("5160");
  // Typed, the list holds the stocks with 5160 in their names, Avery 5160 first under the bar.
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(11, 3, 10), "Avery 5160") << t.dump();
    EXPECT_EQ(t.attr(11, 3), 0x70);
    EXPECT_EQ(t.text(7, 19, 4), "5160");
    EXPECT_NE(find(t, "stocks  (type to find one").first, 0);
  });
  key(keys::kEnter);
  type("1mm 2mm");
  key(keys::kUp);  // back to the stock, the offset kept; Enter keeps the stock
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "stocks  (type to find one").first, 0) << t.dump();
    EXPECT_EQ(t.text(8, 19, 8), "1mm 2mm ");
  });
  key(keys::kEnter);
  key(keys::kEnter);
  type("mono");
  key(keys::kEnter);  // the last field: saved, and back on the main menu
  expect_on_screen("TAGSET MAIN MENU");
  expect_note("Printer settings saved in " + folder() + "/tagset/printer.conf");
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(saved(), file_with("destination=pdf-file\nraw-file=\npdf-file=/tmp/labels.pdf\nqueue=\nqueue-format=pdf\n"
                               "command=\ncommand-format=raw\nstock=Avery 5160\noffset=1mm 2mm\nfont=mono\n"));

  // The next start shows what was saved; Ctrl-Enter saves it as it stands.
  open_setup();
  expect_text(4, 19, "< PDF file >");
  expect_text(5, 19, "/tmp/labels.pdf");
  expect_text(7, 19, "Avery 5160");
  key(' ');  // to a printer queue (the system's default); the PDF file's path is kept
  key(keys::kCtrlEnter);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(saved(), file_with("destination=queue\nraw-file=\npdf-file=/tmp/labels.pdf\nqueue=\nqueue-format=pdf\n"
                               "command=\ncommand-format=raw\nstock=Avery 5160\noffset=1mm 2mm\nfont=mono\n"));
}

TEST_F(PrinterSetup, AVariableOfTheEnvironmentIsShownWinningAndCtrlEscSavesNothing) {
  setenv("TRLSTOCK", "Avery L7160", 1);
  open_setup();
  expect_text(22, 3, "TRLSTOCK=\"Avery L7160\" is set: it wins over the stock chosen here");
  key(keys::kCtrlEsc);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "TAGSET MAIN MENU").first, 0) << t.dump(); });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(saved(), "");
  EXPECT_FALSE(exists("tagset/printer.conf"));
}

TEST_F(PrinterSetup, TheQueuesAreListedWithTheDefaultMarkedAndOneIsChosenForRawJobs) {
  use_queue_source([](std::string*) {
    return std::vector<print::PrintQueue>{{"labels", false, "stopped", "Out of labels", "Dymo"},
                                          {"office", true, "idle", "", "Laser in the hall"}};
  });
  open_setup();
  key(keys::kLeft);  // from File or device to Printer queue
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(11, 3, 40), "The system's default queue (office)     ") << t.dump();
    EXPECT_EQ(t.attr(11, 3), 0x70);
    EXPECT_EQ(t.text(12, 3, 56), "labels                           stopped  Out of labels ");
    EXPECT_EQ(t.text(13, 3, 60), "office                   default idle     Laser in the hall ");
  });
  keys_({keys::kDown, keys::kDown, keys::kUp});
  key(keys::kEnter);
  expect_text(5, 19, "labels");
  key(' ');  // the format: raw
  expect_text(6, 19, "< raw >");
  key(keys::kCtrlEnter);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(saved(), file_with("destination=queue\nraw-file=\npdf-file=\nqueue=labels\nqueue-format=raw\n"
                               "command=\ncommand-format=raw\nstock=\noffset=\nfont=\n"));
}

// What PRINTER SETUP chooses is in force at once, in the same run: the one-time labels
// that asked to align the printer while printing raw do not once a PDF file is chosen,
// and the font field sets the labels' font ("mono": every letter as wide); TRLFONT set
// in the environment wins over it at the next start.
TEST_F(PrinterSetup, TheOutputChosenIsInForceAtOnceAndTheFontFieldSetsTheLabelsFont) {
  if (!tagset::testing::have_pdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
  start_program();
  one_time_labels_of_two_lines();
  type("1");
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "Align Printer And Press (ENTER)").first, 0) << t.dump(); });
  key(keys::kCtrlEsc);  // back to the main menu, nothing printed
  type("S");
  key(keys::kEnter);
  keys_({' ', ' '});  // PDF file
  key(keys::kEnter);
  type(path("labels.pdf"));
  keys_({keys::kEnter, keys::kEnter, keys::kEnter});  // the path, the continuous stock, no offset
  type("mono");
  key(keys::kEnter);  // saved
  one_time_labels_of_two_lines();
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "Select Number of Labels to Print").first, 0) << t.dump();
    EXPECT_EQ(find(t, "Align Printer").first, 0) << t.dump();
  });
  type("1");
  key(keys::kEnter);  // printed at once
  term.push_idle(1);  // the keys after come once it has printed
  expect_on_screen("TAGSET MAIN MENU");
  expect_note("1 LABEL PRINTED TO " + path("labels.pdf"));
  key(keys::kCtrlEsc);
  ASSERT_EQ(run_on_station_printer(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_NEAR(narrow_over_wide("labels.pdf"), 1.0, 0.001);

  // The same settings, with TRLFONT naming the proportional font: it wins.
  setenv("TRLFONT", "DejaVu Sans", 1);
  start_program();
  one_time_labels_of_two_lines();
  type("1");
  key(keys::kEnter);
  term.push_idle(1);
  key(keys::kCtrlEsc);
  ASSERT_EQ(run_on_station_printer(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_LT(narrow_over_wide("labels.pdf"), 0.5);
}

// Esc goes back a field as Up does, keeping what was typed, to the field before it for
// the destination chosen (never through a list or a field that is not shown); on the
// first field it leaves, saving nothing.
TEST_F(PrinterSetup, EscGoesBackToTheFieldBeforeAndLeavesFromTheFirst) {
  open_setup();
  key(keys::kEnter);  // on to File/device
  type("/tmp/x.out");
  key(keys::kEsc);
  key(' ');  // on Print to again
  expect_text(4, 19, "< Command >");
  key(keys::kEnter);
  type("lp -d labels");
  key(keys::kEnter);  // the command's format
  key(keys::kEsc);
  expect_text(5, 19, "lp -d labels");
  key(keys::kEsc);
  key(' ');
  expect_text(4, 19, "< PDF file >");
  key(keys::kEsc);
  expect_on_screen("TAGSET MAIN MENU");
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(saved(), "");
}

}  // namespace
}  // namespace tagset::app::testing
