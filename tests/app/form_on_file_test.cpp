// The address form asks before it saves a person who is on file already (or may be):
// the bottom row names the one on file, Enter saves all the same, Esc goes back to
// the form.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

class OnFileQuestion : public FormFixture {
 protected:
  int add() {
    return drive([] {
      clear(G.names.record);
      put(G.action, 1);
      invoke_procedure(G.proc.ADDR_F);
    });
  }
  int change_first() {
    return drive([] {
      position_first(G.names.file, G.names.name_key);
      put(G.action, 2);
      invoke_procedure(G.proc.ADDR_F);
    });
  }
  void fields(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
      type(t);
      key(keys::kEnter);
    }
  }
  // At this point: the bottom row and the form's message line.
  void expect_question(const std::string& bottom, int bells) {
    at_this_point([bottom, bells](platform::MemTerminal& t) {
      EXPECT_EQ(t.row_text(25), centre(bottom, 80));
      const auto [r, c] = find(t, "ADDRESS ENTRY FORM");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_EQ(t.text(r + 1, c - 8, 35), centre("SAVE ANYWAY? (ENTER)  (ESC) BACK", 35)) << t.dump();
      EXPECT_EQ(t.bells(), bells);
    });
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Person& p : people()) out.push_back(p.name + " / " + p.address);
    return out;
  }
};

TEST_F(OnFileQuestion, TheSamePersonTypedAgainIsNamedAndSavedOnlyWhenConfirmed) {
  seed_name("Smith, John", "12 Elm St");
  fields({"SMITH,JOHN", "12 Elm Street"});
  key(keys::kCtrlEnter);
  expect_question("ALSO ON FILE: SMITH, JOHN - 12 ELM ST", 1);
  key(keys::kEsc);  // back to the form: nothing saved; the bottom row as it was
  std::string row25;
  at_this_point([&row25](platform::MemTerminal& t) {
    row25 = t.row_text(25);
    EXPECT_NE(find(t, "Record will be Added").first, 0) << t.dump();
  });
  key(keys::kCtrlEnter);  // the save key again asks again
  expect_question("ALSO ON FILE: SMITH, JOHN - 12 ELM ST", 2);
  key(keys::kEnter);  // saves all the same
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(row25, std::string(80, ' '));
  EXPECT_EQ(names(), (std::vector<std::string>{"Smith, John / 12 Elm St", "SMITH, JOHN / 12 Elm Street"}));
}

// A close name at the address is possibly the same person; Esc, then Esc on the
// name, leaves the form with nothing saved; a wrong key asks again.
TEST_F(OnFileQuestion, APossibleOneIsNamedTooAndEscLeavesNothingSaved) {
  seed_name("Smith, John", "12 Elm St");
  fields({"Smith, Jon", "12 Elm St."});
  key(keys::kCtrlEnter);
  expect_question("POSSIBLY ON FILE: SMITH, JOHN - 12 ELM ST", 1);
  type("x");
  expect_question("POSSIBLY ON FILE: SMITH, JOHN - 12 ELM ST", 2);
  keys_({keys::kEsc, keys::kEsc});
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(action_after, 1) << "left without saving";
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(names(), std::vector<std::string>{"Smith, John / 12 Elm St"});
}

// A change of the person is no duplicate of the person itself, and someone else at
// the address with another name is no duplicate at all: both save at once.
TEST_F(OnFileQuestion, NoQuestionForThePersonItselfOrAnotherNameAtTheAddress) {
  seed_name("Smith, John", "12 Elm St");
  key(keys::kCtrlEnter);
  EXPECT_EQ(change_first(), 0);
  EXPECT_EQ(action_after, 0);
  fields({"Smith, Anne", "12 Elm St"});
  key(keys::kCtrlEnter);
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(term.bells(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Smith, John / 12 Elm St", "Smith, Anne / 12 Elm St"}));
}

}  // namespace
}  // namespace tagset::app::testing
