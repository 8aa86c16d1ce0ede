// End to end with two stations: two programs in one data folder, each in its own tmux
// session at 80 x 25, driven by keys. The new keys of the lists and forms, and what
// the other station sees of them without touching a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/deadline.h"
#include "tests/file_text.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagset::testing::read_file;
using tagset::testing::shell_quoted;

class TwoStations : public ::testing::Test, protected tagset::testing::TmuxClient {
 protected:
  void SetUp() override {
    if (deadline::run_command("command -v tmux >/dev/null 2>&1", 10s).status != 0) GTEST_SKIP() << "tmux is not installed";
    bin_ = fs::path(TAGSET_BUILD_DIR);
    if (!fs::exists(bin_ / "tagset") || !fs::exists(bin_ / "tagdata")) GTEST_SKIP() << "build/tagset is missing";
    std::string templ = (fs::temp_directory_path() / "tagset-stations-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    use_socket("tagset-stations-" + std::to_string(::getpid()));
    std::ofstream(folder_ / "c.csv") << "number,name\n1,Friends\n2,Club\n";
    std::ofstream(folder_ / "n.csv") << "name,address,city,state,zip,phone,cat1\n"
                                        "\"Adams, Ann\",1 Oak St,Springfield,IL,62701,2175550142,1\n"
                                        "\"ADAMS, ANN\",1 Oak Street,Springfield,IL,62701-1234,,1\n"
                                        "\"Baker, Bob\",9 Elm St,Chatham,IL,62702,2175550199,2\n"
                                        "\"Clark, Cy\",3 Oak St,Springfield,IL,62701,,1\n";
    ASSERT_EQ(tagdata("import categories c.csv"), 0);
    ASSERT_EQ(tagdata("import names n.csv --allow-duplicates"), 0);
  }
  void TearDown() override {
    kill_server();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  int tagdata(const std::string& args, std::string* out = nullptr) const {
    const auto r = deadline::run_command(
        "cd " + shell_quoted(folder_.string()) + " && " + shell_quoted((bin_ / "tagdata").string()) + " " + args, 20s);
    if (out) *out = r.out;
    return r.status;
  }
  // Station `s` started in the folder and on to the main menu.
  void start(const std::string& s) {
    const std::string run = "cd " + shell_quoted(folder_.string()) + " && TRLPRN=" +
                            shell_quoted((folder_ / "printer.out").string()) + " " +
                            shell_quoted((bin_ / "tagset").string()) + "; echo $? > exit-" + s + ".txt";
    ASSERT_EQ(deadline::run_command(tmux("-f /dev/null new-session -d -x 80 -y 25 -s " + s + " " + shell_quoted(run)),
                                    10s)
                  .status,
              0);
    ASSERT_TRUE(wait_on(s, "Select Choice")) << screen_of(s);
    send_to(s, "Enter");
    ASSERT_TRUE(wait_on(s, "TAGSET MAIN MENU")) << screen_of(s);
  }
  // The row of the screen that holds `text` ("" when none does).
  std::string row_with(const std::string& s, const std::string& text) const {
    const std::string all = screen_of(s);
    const size_t at = all.find(text);
    if (at == std::string::npos) return "";
    const size_t from = all.rfind('\n', at) + 1;
    return all.substr(from, all.find('\n', at) - from);
  }
  // Leaves the list and the program; its exit code.
  int quit(const std::string& s) {
    send_to(s, "C-x");
    wait_on(s, "TAGSET MAIN MENU");
    send_to(s, "C-x");
    const fs::path code = folder_ / ("exit-" + s + ".txt");
    if (!deadline::wait_until([&] { return !read_file(code).empty(); }, 10s)) return -1;
    return std::stoi(read_file(code));
  }

  fs::path bin_, folder_;
};

TEST_F(TwoStations, FindDuplicatesColumnUndeleteAndTheOtherStationsListFollowing) {
  start("a");
  start("b");
  for (const char* s : {"a", "b"}) {
    send_to(s, "Down Enter");  // ADDRESS FILE
    ASSERT_TRUE(wait_on(s, "Clark, Cy")) << screen_of(s);
  }
  // F4: the city and ZIP in place of the phone.
  send_to("a", "F4");
  ASSERT_TRUE(wait_on("a", "Springfield, IL 62701-1234")) << screen_of("a");
  EXPECT_EQ(row_with("a", "Baker, Bob").find("(217)555-0199"), std::string::npos);
  // F2: FIND a ZIP; Enter, then the window is left with Esc.
  send_to("a", "F2");
  ASSERT_TRUE(wait_on("a", " FIND ")) << screen_of("a");
  type_to("a", "62702");
  send_to("a", "Enter");
  ASSERT_TRUE(wait_on("a", "\"62702\" FOUND - (ENTER) OR (F2) THE NEXT")) << screen_of("a");
  send_to("a", "Escape");
  ASSERT_TRUE(wait_on("a", " FIND ", false)) << screen_of("a");
  // F3 from Baker: nobody; from the first Ann Adams: the other.
  send_to("a", "F3");
  ASSERT_TRUE(wait_on("a", "NO ONE ELSE ON FILE IS BAKER, BOB")) << screen_of("a");
  send_to("a", "C-PgUp F3");
  ASSERT_TRUE(wait_on("a", "THE SAME PERSON AS ADAMS, ANN - (F3) NEXT")) << screen_of("a");

  // Station b types Ann Adams a third time: the form names the one on file and asks;
  // Esc goes back to the form, which is then left. A new person is saved.
  send_to("b", "Insert");
  ASSERT_TRUE(wait_on("b", "ADDRESS ENTRY FORM")) << screen_of("b");
  for (const char* field : {"Adams,Ann", "1 Oak St.", "", "Springfield", "IL"}) {
    type_to("b", field);
    send_to("b", "Enter");
  }
  type_to("b", "62701");
  send_to("b", "C-j");
  ASSERT_TRUE(wait_on("b", "ALSO ON FILE: ADAMS, ANN - 1 OAK ST")) << screen_of("b");
  EXPECT_NE(screen_of("b").find("SAVE ANYWAY? (ENTER)  (ESC) BACK"), std::string::npos) << screen_of("b");
  send_to("b", "Escape");
  ASSERT_TRUE(wait_on("b", "SAVE ANYWAY?", false)) << screen_of("b");
  send_to("b", "Escape");
  ASSERT_TRUE(wait_on("b", "ADDRESS ENTRY FORM", false)) << screen_of("b");
  send_to("b", "Insert");
  ASSERT_TRUE(wait_on("b", "ADDRESS ENTRY FORM")) << screen_of("b");
  type_to("b", "Evans, Eve");
  send_to("b", "Enter");
  type_to("b", "5 Pine Rd");
  send_to("b", "C-j");
  ASSERT_TRUE(wait_on("b", "ADDRESS ENTRY FORM", false)) << screen_of("b");
  // Station a shows her with no key pressed. (Two blanks before the name: the row of
  // the list, not b's note that she is in no category.)
  ASSERT_TRUE(wait_on("a", "  Evans, Eve", true, 5s)) << screen_of("a");

  // a deletes her (the last row, Ctrl-PgDn on a one-page list) and puts her back; b follows.
  send_to("a", "C-PgDn Delete");
  ASSERT_TRUE(wait_on("a", "Press Enter to Delete")) << screen_of("a");
  EXPECT_NE(screen_of("a").find("Evans, Eve"), std::string::npos) << "the form shows the last person";
  send_to("a", "Enter");
  ASSERT_TRUE(wait_on("a", "EVANS, EVE DELETED - (CTRL-Z) PUTS IT BACK")) << screen_of("a");
  ASSERT_TRUE(wait_on("b", "  Evans, Eve", false, 5s)) << screen_of("b");
  send_to("a", "C-z");
  ASSERT_TRUE(wait_on("a", "EVANS, EVE PUT BACK")) << screen_of("a");
  ASSERT_TRUE(wait_on("b", "  Evans, Eve", true, 5s)) << screen_of("b");
  EXPECT_EQ(quit("a"), 0);
  EXPECT_EQ(quit("b"), 0);
  std::string people;
  EXPECT_EQ(tagdata("export names", &people), 0);
  EXPECT_NE(people.find("\"Evans, Eve\",5 Pine Rd"), std::string::npos) << people;
  EXPECT_EQ(tagdata("check"), 0);
}

TEST_F(TwoStations, ACategoryDeletedWithItsNumberTakenAndPutBack) {
  start("a");
  start("b");
  for (const char* s : {"a", "b"}) {
    send_to(s, "Enter");  // CATEGORY FILE
    ASSERT_TRUE(wait_on(s, "CLUB")) << screen_of(s);
  }
  // Ctrl-PgDn and Ctrl-PgUp move the bar on this list of one page: Del opens the form
  // for the last category, then the first.
  send_to("a", "C-PgDn Delete");
  ASSERT_TRUE(wait_on("a", "1 PERSON IS IN IT")) << screen_of("a");
  send_to("a", "Escape");
  ASSERT_TRUE(wait_on("a", "CATEGORY ENTRY FORM", false)) << screen_of("a");
  send_to("a", "C-PgUp Delete");
  ASSERT_TRUE(wait_on("a", "3 PEOPLE ARE IN IT")) << screen_of("a");
  EXPECT_NE(screen_of("a").find("(ENTER) DELETE, NUMBER 1 STAYS WITH THEM  (T) DELETE AND TAKE NUMBER 1 FROM THEM"),
            std::string::npos)
      << screen_of("a");
  type_to("a", "T");
  ASSERT_TRUE(wait_on("a", "CATEGORY 1 FRIENDS DELETED, TAKEN FROM 3 PEOPLE - (CTRL-Z) PUTS IT BACK")) << screen_of("a");
  ASSERT_TRUE(wait_on("b", "FRIENDS", false, 5s)) << screen_of("b");
  std::string people;
  EXPECT_EQ(tagdata("export names", &people), 0);
  EXPECT_NE(people.find("\"Clark, Cy\",3 Oak St,,Springfield,IL,62701,,,"), std::string::npos) << people;
  send_to("a", "C-z");
  ASSERT_TRUE(wait_on("a", "CATEGORY 1 PUT BACK, WITH 3 PEOPLE")) << screen_of("a");
  ASSERT_TRUE(wait_on("b", "FRIENDS", true, 5s)) << screen_of("b");
  EXPECT_EQ(quit("a"), 0);
  EXPECT_EQ(quit("b"), 0);
  EXPECT_EQ(tagdata("export names", &people), 0);
  EXPECT_NE(people.find("\"Clark, Cy\",3 Oak St,,Springfield,IL,62701,,1,"), std::string::npos) << people;
}

// PRINT LABELS with F6 and F5, for categories 1 and 2: one label for the two Ann
// Adamses' address, in ZIP code order, and the summary after the labels.
TEST_F(TwoStations, AHouseholdMailingPrintsOneLabelAnAddress) {
  start("a");
  send_to("a", "Tab Tab Tab Tab Enter");  // PRINT LABELS
  ASSERT_TRUE(wait_on("a", "SELECT CATEGORY FOR LABELS")) << screen_of("a");
  send_to("a", "F6 F5");
  ASSERT_TRUE(wait_on("a", "(F6) One per Address: YES")) << screen_of("a");
  ASSERT_TRUE(wait_on("a", "(F5) Order: ZIP CODE")) << screen_of("a");
  type_to("a", "1,2");
  send_to("a", "Enter");
  ASSERT_TRUE(wait_on("a", "SELECT CATEGORY FOR LABELS", false)) << screen_of("a");
  send_to("a", "End Enter");  // QUIT PROGRAM
  const fs::path code = folder_ / "exit-a.txt";
  ASSERT_TRUE(deadline::wait_until([&] { return !read_file(code).empty(); }, 10s)) << screen_of("a");
  const std::string printed = read_file(folder_ / "printer.out");
  auto count = [&printed](const std::string& text) {
    size_t n = 0;
    for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Ann Adams"), 1u) << printed;
  EXPECT_EQ(count("ANN ADAMS"), 0u) << printed;
  EXPECT_EQ(count("Cy Clark"), 1u) << printed;
  // 62701 (Ann, then Cy by name), then 62702; then the summary of the three.
  EXPECT_LT(printed.find("Ann Adams"), printed.find("Cy Clark")) << printed;
  EXPECT_LT(printed.find("Cy Clark"), printed.find("Bob Baker")) << printed;
  EXPECT_LT(printed.find("Bob Baker"), printed.find("ZIP Code Summary")) << printed;
  EXPECT_NE(printed.find("Total labels" + std::string(9, ' ') + "3"), std::string::npos) << printed;
}

}  // namespace
}  // namespace tagset::app::testing
