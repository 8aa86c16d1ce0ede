// Mailings as PRINT LABELS now chooses them: several categories (typed, or marked in
// the category list) or everyone, each person once; ZIP code order with its summary, checked against counts the test makes
// from the people it filed; the sort spilling its runs to a file past its memory.
#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/mailing_order.h"
#include "app/spill_sort.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "screen/keyboard.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class Mailing : public PrintFixture {
 protected:
  // Runs SEL_CAT with the keys scripted before; the printer's bytes are the outcome.
  void sel_cat() {
    EXPECT_EQ(run_in_program([] { invoke_procedure(G.proc.SEL_CAT); }), 0);
  }
  static std::string label_of(const Person& p) {
    const size_t comma = p.name.find(',');
    const std::string name = comma == std::string::npos ? p.name : p.name.substr(comma + 2) + " " + p.name.substr(0, comma);
    const std::string zip = p.zip.size() == 9 ? p.zip.substr(0, 5) + "-" + p.zip.substr(5) : p.zip;
    const std::string city = p.city + ", " + p.state + (zip.empty() ? "" : " " + zip);
    return mailing_label("", name, p.address, p.zip.empty() ? p.city + ", " + p.state : city);
  }
};

TEST_F(Mailing, SeveralCategoriesOrEveryonePrintEachPersonOnceInNameOrder) {
  const Person smith{.name = "Smith, John", .address = "1 Main St", .city = "Springfield", .state = "IL",
                     .zip = "62701", .cats = {5, 3}};
  const Person acme{.name = "Acme Tools", .address = "9 Mill Rd", .city = "Dayton", .state = "OH", .zip = "45402",
                    .cats = {3, 0, 0, 0, 0, 3}};
  const Person brown{.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010",
                     .cats = {5}};
  const Person cole{.name = "Cole, Bo", .address = "2 Ash", .city = "Ames", .state = "IA", .zip = "50011", .cats = {8}};
  const Person zed{.name = "Zed, Al", .address = "7 Oak Ave", .city = "Reno", .state = "NV", .zip = "89501"};
  seed([&] {
    add_category(3, "Friends");
    add_category(5, "Club");
    add_category(8, "Work");
    for (const Person& p : {smith, acme, brown, cole, zed}) add_person(p);
  });
  const struct {
    const char* typed;
    std::vector<Person> printed;
  } cases[] = {
      {"3,5", {acme, brown, smith}},         // Smith is in both: one label
      {" 5 , 3 ", {acme, brown, smith}},
      {"3-5", {acme, brown, smith}},         // 4 is no category: a range takes those there are
      {"5 8", {brown, cole, smith}},
      {"*", {acme, brown, cole, smith, zed}},  // everyone, in no category or in any
      {"all", {acme, brown, cole, smith, zed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    type(c.typed);
    key(keys::kEnter);
    sel_cat();
    std::string want = "\r";
    for (const Person& p : c.printed) want += label_of(p);
    EXPECT_EQ(printer.text(), want + "\r\r\r") << visible(printer.text());
    EXPECT_EQ(term.script_left(), 0u);
    printer.clear();
  }
}

TEST_F(Mailing, CategoriesMarkedInTheListPrintTogether) {
  const Person ann{.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {2}};
  const Person bo{.name = "Cole, Bo", .address = "5 Oak St", .city = "Ames", .state = "IA", .zip = "50011", .cats = {1}};
  const Person cy{.name = "Dove, Cy", .address = "2 Ash", .city = "Reno", .state = "NV", .zip = "89501", .cats = {3, 2}};
  seed([&] {
    add_category(1, "FRIENDS");
    add_category(2, "CLUB");
    add_category(3, "WORK");
    for (const Person& p : {ann, bo, cy}) add_person(p);
  });
  key(keys::kEnter);  // nothing typed: the list, in name order: CLUB, FRIENDS, WORK
  keys_({keys::kF2, keys::kDown, keys::kDown, keys::kF2});
  at_this_point([](platform::MemTerminal& t) {
    const auto [r, c] = find(t, "CLUB");
    ASSERT_GT(r, 0) << t.dump();
    EXPECT_EQ(t.text(r, c - 1, 5), "\xFB" "CLUB") << t.dump();
    EXPECT_EQ(t.text(r + 1, c - 1, 8), " FRIENDS");
    EXPECT_EQ(t.text(r + 2, c - 1, 5), "\xFB" "WORK");
    EXPECT_NE(find(t, " (F2) Mark several ").first, 0);
  });
  key(keys::kEnter);  // the marked ones: CLUB and WORK
  sel_cat();
  EXPECT_EQ(printer.text(), "\r" + label_of(ann) + label_of(cy) + "\r\r\r") << visible(printer.text());
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(Mailing, ANumberThatNamesNoCategoryAmongSeveralIsSaidAndNothingPrints) {
  seed([] { add_category(3, "Friends"); });
  for (const char* typed : {"3,7", "3,x", "3,99"}) {
    SCOPED_TRACE(typed);
    type(typed);
    key(keys::kEnter);
    at_this_point([typed](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "SELECT CATEGORY FOR LABELS");
      ASSERT_GT(r, 0) << t.dump();
      const std::string message = t.text(r + 4, c - 1, 28);
      const std::string want = std::string(typed) == "3,7"  ? "NO CATEGORY 7"
                               : std::string(typed) == "3,x" ? "NOT A CATEGORY NUMBER: X"
                                                             : "NO CATEGORY 99 (1 TO 98)";
      EXPECT_EQ(message.substr(0, want.size()), want) << t.dump();
      EXPECT_EQ(t.attr(r + 3, c + 11), 0x70) << "the field is edited again";
    });
    key(keys::kCtrlEsc);
    sel_cat();
    EXPECT_TRUE(printer.bytes().empty());
    EXPECT_EQ(term.script_left(), 0u);
  }
}

// ZIP order: ascending ZIP code, then name; those without a five-digit ZIP code last.
TEST_F(Mailing, ZipOrderPrintsByZipThenNameAndASummaryWithTheCountsOfEachCodeAndPrefix) {
  std::mt19937 random(25);
  std::vector<Person> people;
  const std::vector<std::string> zips = {"62701", "62702", "62704", "627019999", "50010", "50011", "50010",
                                         "60601", "",      "K1A 0B1", "6270"};
  for (int i = 0; i < 90; ++i) {
    Person p;
    p.name = "Person, No" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    p.address = std::to_string(i) + " Main St";
    p.city = "Town";
    p.state = "IL";
    p.zip = zips[random() % zips.size()];
    p.cats = {static_cast<int>(1 + random() % 3), static_cast<int>(random() % 2 ? 2 : 0)};
    people.push_back(p);
  }
  seed([&] {
    for (int n = 1; n <= 3; ++n) add_category(n, "Cat " + std::to_string(n));
    for (const Person& p : people) add_person(p);
  });
  // The mailing to categories 1 and 2, by the test's own reckoning.
  std::vector<Person> chosen;
  for (const Person& p : people)
    if (std::find(p.cats.begin(), p.cats.end(), 1) != p.cats.end() || std::find(p.cats.begin(), p.cats.end(), 2) != p.cats.end())
      chosen.push_back(p);
  auto digits = [](const std::string& zip) {
    return zip.size() >= 5 && std::all_of(zip.begin(), zip.end(), ::isdigit) ? zip : std::string();
  };
  std::stable_sort(chosen.begin(), chosen.end(), [&](const Person& a, const Person& b) {
    const std::string za = digits(a.zip), zb = digits(b.zip);
    if (za.empty() != zb.empty()) return zb.empty();
    return za != zb ? za < zb : a.name < b.name;
  });
  std::map<std::string, int> by_zip, by_prefix;
  int without = 0;
  for (const Person& p : chosen) {
    const std::string z = digits(p.zip);
    if (z.empty()) {
      ++without;
    } else {
      ++by_zip[z.substr(0, 5)];
      ++by_prefix[z.substr(0, 3)];
    }
  }
  ASSERT_GT(without, 0);

  key(keys::kF5);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "(F5) Order: ZIP CODE").first, 0) << t.dump(); });
  type("1,2");
  key(keys::kEnter);
  sel_cat();
  ASSERT_EQ(printer.jobs().size(), 2u) << "the labels, then the summary";
  std::string want = "\r";
  for (const Person& p : chosen) want += label_of(p);
  EXPECT_EQ(printer.jobs()[0], want + "\r\r\r") << visible(printer.jobs()[0]);

  // The summary: read back its counts, each prefix's line before its codes.
  const std::string summary = printer.jobs()[1];
  EXPECT_NE(summary.find("ZIP Code Summary"), std::string::npos);
  std::map<std::string, int> read_zip, read_prefix;
  const std::regex prefix_line(R"(\r?\n?\r?(\d{3}) +(\d+)((?:   \d{5} +\d+)+) *\r\n)"), code(R"((\d{5}) +(\d+))");
  for (auto it = std::sregex_iterator(summary.begin(), summary.end(), prefix_line); it != std::sregex_iterator(); ++it) {
    read_prefix[(*it)[1]] = std::stoi((*it)[2]);
    const std::string codes = (*it)[3];
    for (auto c = std::sregex_iterator(codes.begin(), codes.end(), code); c != std::sregex_iterator(); ++c)
      read_zip[(*c)[1]] = std::stoi((*c)[2]);
  }
  EXPECT_EQ(read_prefix, by_prefix);
  EXPECT_EQ(read_zip, by_zip);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(summary, m, std::regex(R"(No ZIP code +(\d+))")));
  EXPECT_EQ(std::stoi(m[1]), without);
  ASSERT_TRUE(std::regex_search(summary, m, std::regex(R"(Total labels +(\d+))")));
  EXPECT_EQ(std::stoi(m[1]), static_cast<int>(chosen.size()));
  EXPECT_NE(summary.find("\f"), std::string::npos) << "a page of its own";
}

// The bottom row tells of the labels and the summary together; labels that were not
// printed get no summary.
TEST_F(Mailing, AZipOrderMailingSaysWhereLabelsAndSummaryWentAndFailedLabelsGetNone) {
  seed([] {
    add_category(1, "Club");
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {1}});
    add_person({.name = "Able, Zed", .address = "9 Pine", .city = "Chicago", .state = "IL", .zip = "60601", .cats = {1}});
  });
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the labels fail" : "both printed");
    printer.clear();
    if (fails) printer.fail_next(1);
    key(keys::kF5);
    type("1");
    key(keys::kEnter);
    term.push_idle(1);  // what follows comes once the labels are printed
    if (fails) {
      key('F');  // Printer off-line: Fail
      term.push_idle(1);
    }
    expect_note(fails ? "2 LABELS NOT PRINTED TO PRINTER.OUT" : "2 LABELS AND THE ZIP CODE SUMMARY PRINTED TO PRINTER.OUT");
    key(keys::kEnter);
    EXPECT_EQ(run_in_program([] {
                invoke_procedure(G.proc.SEL_CAT);
                screen::read_key();  // the menu's wait, where the note shows
              }),
              0);
    EXPECT_EQ(term.script_left(), 0u);
    std::string printed;
    for (const std::string& job : printer.jobs()) printed += job;
    EXPECT_EQ(printed.find("ZIP Code Summary") != std::string::npos, !fails) << visible(printed);
  }
}

TEST(SpillSort, PastItsMemoryTheRunsGoToAFileAndComeBackMergedInOrder) {
  for (size_t memory : {size_t{1} << 20, size_t{7}}) {
    SCOPED_TRACE(memory);
    std::mt19937 random(7);
    std::vector<uint32_t> values(5000);
    for (uint32_t& v : values) v = random() % 1000;  // many equal ones
    SpillSort<uint32_t> sort(memory);
    std::string problem;
    for (uint32_t v : values) ASSERT_TRUE(sort.add(v, &problem)) << problem;
    ASSERT_TRUE(sort.finish(&problem)) << problem;
    std::vector<uint32_t> out;
    for (uint32_t v; sort.next(&v);) out.push_back(v);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(out, values);
    EXPECT_EQ(sort.runs(), memory < values.size() ? (values.size() + memory - 1) / memory : 0u);
    EXPECT_FALSE(sort.read_failed());
  }
}

TEST(ZipDigits, TheDigitsOfAZipCodeAsTheySort) {
  EXPECT_EQ(zip_digits("62701     "), "62701");
  EXPECT_EQ(zip_digits("62701-9999"), "627019999");
  EXPECT_EQ(zip_digits("627019999 "), "627019999");
  EXPECT_EQ(zip_digits("6270      "), "");
  EXPECT_EQ(zip_digits("K1A 0B1   "), "");
  EXPECT_EQ(zip_digits("          "), "");
}

}  // namespace
}  // namespace tagset::app::testing
