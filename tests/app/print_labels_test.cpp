// Mailing labels by category: who gets a label, how its lines are built, the bytes
// the printer receives, and stopping with Ctrl-Esc.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "screen/keyboard.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintLabels : public PrintFixture {
 protected:
  void SetUp() override {
    seed([] {
      add_category(3, "Friends");
      add_category(5, "Club");
      add_person({.name = "Smith,John",
                  .address = "1 Main St",
                  .address1 = "Apt 2",
                  .city = "Springfield",
                  .state = "IL",
                  .zip = "62701",
                  .cats = {5, 3}});
      add_person({.name = "Acme Tools",
                  .address = "9 Mill Rd",
                  .city = "Dayton",
                  .state = "OH",
                  .zip = "45402",
                  .cats = {3, 0, 0, 0, 0, 3}});  // filed twice under 3: one label
      add_person(
          {.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {5}});
      add_person({.name = "Zed, Al", .address = "7 Oak Ave", .city = "Reno", .state = "NV", .zip = "89501"});
    });
  }

  // Prints the labels of `category`; returns the selected category global afterwards.
  int print(int category) {
    int after = -1;
    EXPECT_EQ(run_in_program([&] {
                put(G.category, category);
                invoke_procedure(G.proc.PRNT_LABELS);
                after = get_long(G.category);
              }),
              0);
    return after;
  }

  const std::string acme = mailing_label("", "Acme Tools", "9 Mill Rd", "Dayton, OH 45402");
  const std::string smith = mailing_label("John Smith", "1 Main St", "Apt 2", "Springfield, IL 62701");
  const std::string brown = mailing_label("", "Ann Brown", "4 Elm St", "Ames, IA 50010");
};

TEST_F(PrintLabels, EveryMemberOnceInNameOrderBetweenHeaderAndFooter) {
  EXPECT_EQ(print(3), 0);  // the selection is cleared once the labels are out
  EXPECT_EQ(printer.text(), "\r" + acme + smith + "\r\r\r") << visible(printer.text());
}

TEST_F(PrintLabels, AnotherCategoryPicksItsOwnMembers) {
  print(5);
  EXPECT_EQ(printer.text(), "\r" + brown + smith + "\r\r\r") << visible(printer.text());
}

TEST_F(PrintLabels, OtherKeysTypedWhilePrintingAreSwallowed) {
  type("xy");
  key(keys::kEnter);
  print(3);
  EXPECT_EQ(printer.text(), "\r" + acme + smith + "\r\r\r");
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintLabels, ProgressWindowShowsTheCategoryWhilePrinting) {
  expect_text(10, 31, "Printing Mailing Labels");
  expect_text(12, 30, "       For Friends      ");
  expect_text(16, 31, "Press CTRL-ESC to Abort");
  print(3);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintLabels, CtrlEscStopsAfterTheCurrentLabelAndTheFooterStillPrints) {
  // The header and the first label take two printer writes; Ctrl-Esc comes in between,
  // while it is an alert key (the read-key routine then gives it back as Enter).
  term.push_idle(15);
  key(keys::kCtrlEsc);
  int after = -1;
  EXPECT_EQ(run_in_program([&] {
              screen::add_alert(keys::kCtrlEsc, keys::kCtrlEsc);
              put(G.category, 3);
              invoke_procedure(G.proc.PRNT_LABELS);
              after = get_long(G.category);
            }),
            0);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(printer.text(), "\r" + acme + "\r\r") << visible(printer.text());
}

// Names with a suffix or a firm's form, an address without a state, a ZIP+4 typed
// as nine digits: the label reads as a letter is addressed.
TEST_F(PrintLabels, SuffixesFirmsMissingStatesZipPlusFourAndCountriesPrintAsAddressed) {
  seed([] {
    add_category(7, "Mixed");
    add_person({.name = "ACME, Inc.", .address = "1 Works Rd", .city = "Dayton", .state = "OH", .zip = "454021234",
                .cats = {7}});
    add_person({.name = "Doe, John, Jr.", .address = "2 Elm St", .city = "Ames", .state = "IA", .zip = "50010",
                .cats = {7}});
    add_person({.name = "Meyer, Eva", .address = "Hauptstr. 5", .city = "Berlin", .zip = "10115", .cats = {7}});
    // From abroad, as the import stores it: the country on the last free line.
    add_person({.name = "Muller, Ida", .address = "Bahnhofstr. 1", .address1 = "SWITZERLAND", .city = "Zurich",
                .zip = "8001", .cats = {7}});
  });
  print(7);
  EXPECT_EQ(printer.text(), "\r" + mailing_label("", "ACME, Inc.", "1 Works Rd", "Dayton, OH 45402-1234") +
                                mailing_label("", "John Doe Jr.", "2 Elm St", "Ames, IA 50010") +
                                mailing_label("", "Eva Meyer", "Hauptstr. 5", "Berlin 10115") +
                                mailing_label("Ida Muller", "Bahnhofstr. 1", "Zurich 8001", "SWITZERLAND") + "\r\r\r")
      << visible(printer.text());
}

}  // namespace
}  // namespace tagset::app::testing

namespace tagset::app::testing {
namespace {

// F6 on the category window: one label for each address, the first person at it in
// name order; the line on the window says which is on, and the next time the window
// opens it is off again, as it always was.
TEST_F(PrintLabels, F6PrintsOneLabelForEachAddressForAHouseholdMailing) {
  seed([] {
    add_person({.name = "Smith, Mary",
                .address = "1 Main Street",
                .address1 = "Apt. 2",
                .city = "Springfield",
                .state = "IL",
                .zip = "62701-0001",
                .cats = {3}});
  });
  std::string shown, again;
  key(keys::kF6);
  at_this_point([&shown](platform::MemTerminal& t) { shown = t.row_text(find(t, "(F6)").first); });
  type("3");
  key(keys::kEnter);  // printed, and the window left
  term.push_idle(5000);
  at_this_point([&again](platform::MemTerminal& t) { again = t.row_text(find(t, "(F6)").first); });
  type("3");
  key(keys::kEnter);
  EXPECT_EQ(run_in_program([] {
              invoke_procedure(G.proc.SEL_CAT);
              invoke_procedure(G.proc.SEL_CAT);
            }),
            0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_NE(shown.find("(F6) One per Address: YES"), std::string::npos) << shown;
  EXPECT_NE(again.find("(F6) One per Address: NO "), std::string::npos) << again;
  const std::string mary = mailing_label("Mary Smith", "1 Main Street", "Apt. 2", "Springfield, IL 62701-0001");
  // "Smith, Mary" stands before "Smith,John" in name order: hers is the label for both.
  EXPECT_EQ(printer.text(), "\r" + acme + mary + "\r\r\r" + "\r" + acme + mary + smith + "\r\r\r")
      << visible(printer.text());
}

// With several categories and in ZIP order: the people of both, one an address (the
// first of them at it in name order, whichever category they are in), sorted by ZIP
// code, and the summary counts the labels that printed.
TEST_F(PrintLabels, AHouseholdMailingOfTwoCategoriesInZipOrder) {
  seed([] {
    add_person({.name = "Smith, Mary", .address = "1 Main Street", .address1 = "Apt. 2", .city = "Springfield",
                .state = "IL", .zip = "62701-0001", .cats = {3}});
    add_person({.name = "Brown, Bob", .address = "4 Elm Street", .city = "Ames", .state = "IA", .zip = "50010",
                .cats = {3}});  // Ann's address, in the other category
    add_person({.name = "Cole, Cy", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50011",
                .cats = {5}});  // another ZIP code: another address
    add_person({.name = "Ott, Al", .city = "Reno", .state = "NV", .zip = "89501", .cats = {5}});
    add_person({.name = "Ott, Bea", .city = "Reno", .state = "NV", .zip = "89501", .cats = {5}});  // no street: her own
  });
  key(keys::kF5);
  key(keys::kF6);
  type("3,5");
  key(keys::kEnter);
  EXPECT_EQ(run_in_program([] { invoke_procedure(G.proc.SEL_CAT); }), 0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_EQ(printer.jobs().size(), 2u) << "the labels, then the summary";
  const std::string mary = mailing_label("Mary Smith", "1 Main Street", "Apt. 2", "Springfield, IL 62701-0001");
  const std::string cy = mailing_label("", "Cy Cole", "4 Elm St", "Ames, IA 50011");
  const std::string al = mailing_label("", "Al Ott", "", "Reno, NV 89501");
  const std::string bea = mailing_label("", "Bea Ott", "", "Reno, NV 89501");
  EXPECT_EQ(printer.jobs()[0], "\r" + acme + brown + cy + mary + al + bea + "\r\r\r") << visible(printer.jobs()[0]);
  EXPECT_NE(printer.jobs()[1].find("Total labels" + std::string(9, ' ') + "6"), std::string::npos)
      << visible(printer.jobs()[1]);
}

}  // namespace
}  // namespace tagset::app::testing
