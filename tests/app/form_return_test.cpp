#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

using Returns = std::vector<std::pair<std::string, std::string>>;

class ReturnForm : public FormFixture {};

TEST_F(ReturnForm, AddMovesALoneSecondAddressLineUp) {
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "RETURN ADDRESS FORM").first, 0) << t.dump();
    EXPECT_NE(find(t, "Record will be Added").first, 0);
  });
  for (const char* t : {"ACME SUPPLY", "", "SUITE 4"}) {
    type(t);
    key(keys::kEnter);
  }
  at_this_point([](platform::MemTerminal& t) {
    const auto [r, c] = find(t, "SUITE 4");
    EXPECT_EQ(t.text(r, c - 10, 10), "Address : ") << "shown on the first address line\n" << t.dump();
  });
  key(keys::kCtrlEnter);
  EXPECT_EQ(drive([] {
              clear(G.returns.record);
              put(G.action, 1);
              invoke_procedure(G.proc.RET_F);
            }),
            0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(returns(), (Returns{{"ACME SUPPLY", "SUITE 4"}}));
}

TEST_F(ReturnForm, DeleteAsksFirst) {
  seed_return("ACME SUPPLY", "1 MAIN ST");
  key('n');  // not Enter: the bell, asked again
  key(keys::kEnter);
  EXPECT_EQ(drive([] {
              position_first(G.returns.file, G.returns.name_key);
              put(G.action, 3);
              invoke_procedure(G.proc.RET_F);
            }),
            0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_TRUE(returns().empty());
}

}  // namespace
}  // namespace tagset::app::testing
