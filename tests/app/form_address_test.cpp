#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

class AddressForm : public FormFixture {
 protected:
  void SetUp() override {
    seed_category(3, "FRIENDS");
    seed_category(4, "WORK");
  }
  // The address form as the list's Ins opens it: an empty record, action code 1.
  int add() {
    return drive([] {
      clear(G.names.record);
      put(G.action, 1);
      invoke_procedure(G.proc.ADDR_F);
    });
  }
  int change_first(int action) {
    return drive([action] {
      position_first(G.names.file, G.names.name_key);
      put(G.action, action);
      invoke_procedure(G.proc.ADDR_F);
    });
  }
  void fields(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
      type(t);
      key(keys::kEnter);
    }
  }
  int lists = 0;
};

// A person without a name would drop out of the name key and could never be found
// again: the form does not take a blank name, neither field by field nor all at once.
TEST_F(AddressForm, ABlankNameIsRefused) {
  key(keys::kEnter);
  key(keys::kCtrlEnter);  // refused as well: nothing is saved
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "Required: please fill in").first, 0) << t.dump();
    EXPECT_EQ(t.bells(), 2);
  });
  fields({"Acme Hardware"});
  key(keys::kCtrlEnter);
  EXPECT_EQ(add(), 0);
  const auto all = people();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "Acme Hardware");
}

TEST_F(AddressForm, AddStoresTheTypedRecordWithItsCategories) {
  // Name, address, second address line only, city, state, ZIP, phone, category 1.
  fields({"Smith,John", "", "PO BOX 7", "SPRINGFIELD", "IL", "62701", "2175550100", "3"});
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "Smith, John").first, 0) << t.dump();
    EXPECT_NE(find(t, "FRIENDS").first, 0) << "the category's name beside its number\n" << t.dump();
    EXPECT_NE(find(t, "Record will be Added").first, 0);
  });
  key(keys::kCtrlEnter);  // the rest as they are
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(action_after, 0);
  const auto all = people();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "Smith, John");
  EXPECT_EQ(all[0].address, "PO BOX 7");
  EXPECT_EQ(all[0].address1, "");
  EXPECT_EQ(all[0].city, "SPRINGFIELD");
  EXPECT_EQ(all[0].cat[0], 3);
  EXPECT_EQ(all[0].cat[1], 0);
}

TEST_F(AddressForm, AnUnknownCategoryNumberOpensTheCategoryList) {
  stand_ins["CAT_LIST"] = [this] {
    EXPECT_EQ(get_long(G.action), 4);
    if (++lists == 1) return;  // the first time the user leaves the list
    position_category(4);
    put(G.action, 0);
  };
  fields({"Jones, Ann", "1 MAIN ST", "", "TOWN", "", "", ""});
  fields({"99"});  // the list, left without a choice: the number again
  fields({"99"});  // the list again: WORK chosen
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "WORK").first, 0) << t.dump(); });
  key(keys::kCtrlEnter);
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(action_after, 0);
  const auto all = people();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].cat[0], 4);
}

TEST_F(AddressForm, ChangeAndDelete) {
  seed_name("Smith, John", "1 MAIN ST", 3);
  key(keys::kCtrlHome);
  type("Smith,Jane");
  key(keys::kCtrlEnter);
  EXPECT_EQ(change_first(2), 0);
  EXPECT_EQ(action_after, 0);
  ASSERT_EQ(people().size(), 1u);
  EXPECT_EQ(people()[0].name, "Smith, Jane");
  EXPECT_EQ(people()[0].address, "1 MAIN ST");

  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "Press Enter to Delete").first, 0) << t.dump(); });
  key(keys::kEnter);
  EXPECT_EQ(change_first(3), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_TRUE(people().empty());
}

// With no categories on file the list would have nothing to offer: the message line
// says where to add them and the number is asked for again.
TEST_F(AddressForm, AnUnknownCategoryWithNoCategoriesOnFileSaysWhereToAddThem) {
  remove_files();
  stand_ins["CAT_LIST"] = [this] { ++lists; };
  fields({"Jones, Ann", "1 MAIN ST", "", "TOWN", "", "", ""});
  fields({"99"});
  at_this_point([](platform::MemTerminal& t) {
    const auto [r, c] = find(t, "ADDRESS ENTRY FORM");
    ASSERT_GT(r, 0) << t.dump();
    EXPECT_EQ(t.text(r + 1, c - 8, 35), centre("NO CATEGORIES: ADD IN CATEGORY FILE", 35)) << t.dump();
    EXPECT_EQ(t.bells(), 1);
  });
  key(keys::kCtrlHome);  // the number again: cleared, and the person saved without a category
  key(keys::kCtrlEnter);
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(lists, 0);
  EXPECT_EQ(term.script_left(), 0u);
  const auto all = people();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].cat[0], 0);
}

// What the form shows of unusual data and keeps of it: an eleventh phone digit (an
// import's) shows and survives a change of another field, no phone shows blank, and a
// state typed in small letters is taken in capitals.
TEST_F(AddressForm, UnusualPhonesShowAndSurviveAChangeAndTheStateTakesCapitals) {
  struct Case {
    int64_t phone;
    const char* shown;
  };
  for (const Case& c : {Case{49301234567, "4(930)123-4567"}, Case{0, "              "}}) {
    SCOPED_TRACE(c.shown);
    remove_files();
    seed_category(3, "FRIENDS");
    seed_name("Meyer, Eva", "Hauptstr. 5", 3, c.phone);
    at_this_point([&c](platform::MemTerminal& t) {
      const auto [r, col] = find(t, "Phone  :");
      ASSERT_NE(r, 0) << t.dump();
      EXPECT_EQ(t.text(r, col + 8, 14), c.shown) << t.dump();
    });
    fields({"", "", "", ""});  // name, both address lines, city as they are
    type("oh");
    at_this_point([](platform::MemTerminal& t) {
      const auto [r, col] = find(t, "State  :");
      EXPECT_EQ(t.text(r, col + 9, 2), "OH") << "capitals as typed\n" << t.dump();
    });
    key(keys::kCtrlEnter);
    EXPECT_EQ(change_first(2), 0);
    EXPECT_EQ(action_after, 0);
    EXPECT_EQ(term.script_left(), 0u);
    const auto all = people();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].phone, c.phone);
    EXPECT_EQ(all[0].state, "OH");
  }
}

}  // namespace
}  // namespace tagset::app::testing
