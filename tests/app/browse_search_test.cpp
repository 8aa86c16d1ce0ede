// The address list's search keys: F2 finds a text in any field (a ZIP, phone digits,
// a city), F2 again the match after; F3 goes to the next person who is, or may be,
// the marked one; F4 shows the city and ZIP in place of the phone.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

class AddressSearch : public BrowseTest {
 protected:
  void SetUp() override {
    Seed seed;
    seed.person_at("Adams, Ann", "1 Oak St", "Springfield", "62701", 2175550142.0);
    seed.person_at("Baker, Bob", "9 Elm St", "Chatham", "62702", 2175550199.0);
    seed.person_at("Clark, Cy", "3 Oak St", "Springfield", "62701-1234");
    seed.person_at("Davis, Dee", "4 Main St", "Dayton", "45402", 9375551212.0);
  }
  // At this point: the name under the bar and the bottom row.
  std::string& marked() {
    ListShot& s = shot(kAddressList);
    std::string& row = bottom_row();
    results_.push_back(std::make_unique<std::pair<ListShot*, std::string*>>(&s, &row));
    return row;
  }
  std::string name_at(size_t i) const {
    const ListShot& s = *results_[i]->first;
    if (s.bar < 1) return "(no bar)";
    const std::string& r = s.rows[s.bar - 1];
    return r.substr(0, r.find("  "));
  }
  // After the run: at each marked() the name under the bar and the bottom row.
  void expect_marked(const std::vector<std::pair<std::string, std::string>>& expected) const {
    ASSERT_EQ(results_.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(name_at(i), expected[i].first) << i;
      EXPECT_EQ(*results_[i]->second, expected[i].second) << i;
    }
  }
  std::vector<std::unique_ptr<std::pair<ListShot*, std::string*>>> results_;
};

// FIND stays over the list's bottom lines while the bar goes from match to match.
TEST_F(AddressSearch, FindGoesToEachMatchOfAZipPhoneDigitsOrACityInTurn) {
  open_addresses();
  key(keys::kF2);
  bool& window = showing(" FIND ");
  type("62701");
  key(keys::kEnter);  // from the marked person on: Adams herself
  marked();
  key(keys::kEnter);  // Enter again: the match after
  marked();
  key(keys::kF2);  // the key again, past the last: round from the top
  marked();
  key(keys::kCtrlHome);
  type("555-0199");
  key(keys::kEnter);
  marked();
  key(keys::kEnter);
  marked();  // no other
  key(keys::kCtrlHome);
  type("dayton");
  key(keys::kEnter);
  marked();
  key(keys::kCtrlHome);
  type("Peoria");
  key(keys::kEnter);
  marked();
  key(keys::kEsc);  // FIND left, the bar where it is
  bool& still = showing(" FIND ");
  marked();
  key(keys::kF2);  // FIND again, with the text it had: from the marked person on
  key(keys::kEnter);
  marked();
  key(keys::kEsc);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_TRUE(window);
  EXPECT_FALSE(still);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Adams, Ann", "\"62701\" FOUND - (ENTER) OR (F2) THE NEXT"},
      {"Clark, Cy", "\"62701\" FOUND - (ENTER) OR (F2) THE NEXT"},
      {"Adams, Ann", "\"62701\" FOUND FROM THE TOP - (ENTER) OR (F2) THE NEXT"},
      {"Baker, Bob", "\"555-0199\" FOUND - (ENTER) OR (F2) THE NEXT"},
      {"Baker, Bob", "\"555-0199\": NO OTHER MATCH"},
      {"Davis, Dee", "\"dayton\" FOUND - (ENTER) OR (F2) THE NEXT"},
      {"Davis, Dee", "\"Peoria\" NOT FOUND"},
      {"Davis, Dee", ""},
      {"Davis, Dee", "\"Peoria\" NOT FOUND"},
  };
  expect_marked(expected);
}

// F3 from one of four Ann Adamses at one address goes through the other three in the
// list's order and round; the man of the house and Davis are nobody else.
TEST_F(AddressSearch, TheDuplicatesKeyGoesThroughThePeopleWhoAreTheMarkedOne) {
  {
    Seed seed;
    seed.person_at("ADAMS, ANN", "1 Oak Street", "Springfield", "62701");
    seed.person_at("Ann Adams", "1 OAK ST.", "Springfield", "62701");
    seed.person_at("Adams, Anne", "1 Oak St", "Springfield", "62701");
    seed.person_at("Adams, Al", "1 Oak St", "Springfield", "62701");
  }
  open_addresses();
  key(keys::kF3);
  marked();
  key(keys::kDown);
  for (int i = 0; i < 4; ++i) {
    key(keys::kF3);
    marked();
  }
  keys_({keys::kCtrlPgDn, keys::kF3});
  marked();
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Adams, Al", "NO ONE ELSE ON FILE IS ADAMS, AL"},
      {"ADAMS, ANN", "THE SAME PERSON AS ADAMS, ANN (3 ON FILE) - (F3) NEXT"},
      {"Adams, Anne", "POSSIBLY THE SAME PERSON AS ADAMS, ANN (3 ON FILE) - (F3) NEXT"},
      {"Ann Adams", "POSSIBLY THE SAME PERSON AS ADAMS, ANNE (3 ON FILE) - (F3) NEXT"},
      {"Adams, Ann", "THE SAME PERSON AS ANN ADAMS (3 ON FILE) - (F3) NEXT"},
      {"Davis, Dee", "NO ONE ELSE ON FILE IS DAVIS, DEE"},
  };
  expect_marked(expected);
}

TEST_F(AddressSearch, F4ShowsTheCityAndZipInPlaceOfThePhoneAndBack) {
  open_addresses();
  key(keys::kF4);
  ListShot& city = shot(kAddressList);
  key(keys::kDown);
  key(keys::kF4);
  ListShot& phone = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  const auto row = [](const std::string& name, const std::string& second) {
    return name + std::string(31 - name.size(), ' ') + second;
  };
  EXPECT_EQ(filled(city), (std::vector<std::string>{row("Adams, Ann", "Springfield, IL 62701"),
                                                    row("Baker, Bob", "Chatham, IL 62702"),
                                                    row("Clark, Cy", "Springfield, IL 62701-1234"),
                                                    row("Davis, Dee", "Dayton, IL 45402")}));
  EXPECT_EQ(city.bar, 1);
  EXPECT_EQ(filled(phone), (std::vector<std::string>{row("Adams, Ann", " (217)555-0142"),
                                                     row("Baker, Bob", " (217)555-0199"), "Clark, Cy",
                                                     row("Davis, Dee", " (937)555-1212")}));
  EXPECT_EQ(phone.bar, 2);
  EXPECT_TRUE(city.list_colour);
}

}  // namespace
}  // namespace tagset::app::testing
