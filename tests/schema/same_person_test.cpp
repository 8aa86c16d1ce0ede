#include "schema/same_person.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagset::schema {
namespace {

struct Person {
  const char* name;
  const char* address;
  const char* address1;
  const char* city;
  const char* state;
  const char* zip;
};

PersonKey key(const Person& p) { return person_key({p.name, p.address, p.address1, p.city, p.state, p.zip}); }

const char* said(Likeness l) {
  return l == Likeness::kSame ? "same" : l == Likeness::kPossible ? "possible" : "different";
}

// The rule's table: pairs of people as they are typed or imported, and what the rule
// makes of them (either way round).
TEST(SamePerson, PairsOfPeople) {
  using L = Likeness;
  struct Case {
    Person a, b;
    Likeness expected;
  } cases[] = {
      // Case, punctuation, blanks and the order of the name's parts.
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"SMITH, JOHN", "12 Elm Street", "", "Springfield", "IL", "62701"}, L::kSame},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"John Smith", "12 ELM ST.", "", "SPRINGFIELD", "IL", "62701"}, L::kSame},
      {{"Smith,John", "12  Elm   St", "", "Springfield", "IL", "62701"},
       {"smith , john", "12 elm st", "", "springfield", "il", "62701"}, L::kSame},
      {{"O'Brien, Pat", "4 Main St", "", "Dayton", "OH", "45402"},
       {"OBrien, Pat", "4 Main Street", "", "Dayton", "OH", "45402"}, L::kSame},
      {{"M\x81ller, Hans", "4 Main St", "", "Dayton", "OH", "45402"},
       {"Muller, Hans", "4 Main St", "", "Dayton", "OH", "45402"}, L::kSame},
      {{"Doe, John, Jr.", "7 Oak Ave", "", "Dayton", "OH", "45402"},
       {"John Doe Jr", "7 Oak Avenue", "", "Dayton", "OH", "45402"}, L::kSame},
      {{"ACME, Inc.", "1 Industrial Pkwy", "", "Dayton", "OH", "45402"},
       {"Acme Inc", "1 Industrial Parkway", "", "Dayton", "OH", "45402"}, L::kSame},
      // Street words, directions and unit markers the postal way.
      {{"Smith, John", "12 North Elm Boulevard", "Apartment 3", "Springfield", "IL", "62701"},
       {"Smith, John", "12 N Elm Blvd", "Apt 3", "Springfield", "IL", "62701"}, L::kSame},
      {{"Smith, John", "12 Elm St, Apt 3", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "#3", "Springfield", "IL", "62701"}, L::kSame},
      {{"Smith, John", "12 Elm St Apt #3", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St Suite 3", "", "Springfield", "IL", "62701"}, L::kSame},
      {{"Smith, John", "500 Southwest Harbor Rd", "", "Springfield", "IL", "62701"},
       {"Smith, John", "500 SW Harbor Road", "", "Springfield", "IL", "62701"}, L::kSame},
      // The ZIP by its first five digits; no ZIP on either side: the city and state.
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "", "Springfeld", "IL", "62701-9999"}, L::kSame},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", ""},
       {"Smith, John", "12 Elm St", "", "SPRINGFIELD", "il", ""}, L::kSame},
      {{"Smith, John", "12 Elm St", "", "Berlin", "", "10115"},
       {"Smith, John", "12 Elm St", "", "Berlin", "", "10115"}, L::kSame},
      // Close names at one address: possibly the same person.
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, Jon", "12 Elm Street", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smiht, John", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, J.", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"J Smith", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith, John Q.", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      {{"Smith, Mary", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, Mark", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kPossible},
      // Different people: another name at the address (a household), another address,
      // another unit, a ZIP on one side only, a suffix, no street at all.
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, Anne", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kDifferent},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "14 Elm St", "", "Springfield", "IL", "62701"}, L::kDifferent},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "", "Springfield", "IL", "62702"}, L::kDifferent},
      {{"Smith, John", "12 Elm St", "Apt 3", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "Apt 4", "Springfield", "IL", "62701"}, L::kDifferent},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"Smith, John", "12 Elm St", "", "Springfield", "IL", ""}, L::kDifferent},
      {{"Smith, John", "12 Elm St", "", "Springfield", "IL", ""},
       {"Smith, John", "12 Elm St", "", "Chatham", "IL", ""}, L::kDifferent},
      {{"Doe, John, Jr.", "7 Oak Ave", "", "Dayton", "OH", "45402"},
       {"Doe, John, Sr.", "7 Oak Ave", "", "Dayton", "OH", "45402"}, L::kDifferent},
      {{"Doe, John, Jr.", "7 Oak Ave", "", "Dayton", "OH", "45402"},
       {"Doe, John", "7 Oak Ave", "", "Dayton", "OH", "45402"}, L::kDifferent},
      {{"Smith, John", "", "", "Springfield", "IL", "62701"},
       {"Smith, John", "", "", "Springfield", "IL", "62701"}, L::kDifferent},
      {{"", "12 Elm St", "", "Springfield", "IL", "62701"},
       {"", "12 Elm St", "", "Springfield", "IL", "62701"}, L::kDifferent},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(said(likeness(key(c.a), key(c.b))), said(c.expected)) << c.a.name << " / " << c.b.name;
    EXPECT_STREQ(said(likeness(key(c.b), key(c.a))), said(c.expected)) << c.b.name << " / " << c.a.name;
  }
}

// The folded forms are what the duplicates review and a household mailing sort and
// group by: they must read as the table above takes them.
TEST(SamePerson, FoldedForms) {
  EXPECT_EQ(folded_name("Smith, John Q.               "), "JOHN Q SMITH");
  EXPECT_EQ(folded_name("Smith & Sons"), "SMITH AND SONS");
  EXPECT_EQ(address_key({"", "12 North Elm Street", "Apt. No. 3", "Springfield", "IL", "62701-1234"}),
            "12 N ELM ST # 3 | 62701");
  EXPECT_EQ(address_key({"", "", "", "Springfield", "IL", "62701"}), "");
  EXPECT_EQ(address_key({"", "1 Main St", "", "London", "", "SW1A 1AA"}), "1 MAIN ST | SW1A1AA");
}

// The key values a person is looked up by: a lookup by each finds the name stored in
// the usual ways.
TEST(SamePerson, NameForms) {
  const struct {
    const char* name;
    std::vector<std::string> forms;
  } cases[] = {
      {"Smith, John Q.   ", {"Smith, John Q.", "John Q. Smith", "JOHN Q SMITH", "SMITH, JOHN Q"}},
      {"John Smith", {"John Smith", "Smith, John"}},
      {"SMITH,JOHN", {"SMITH,JOHN", "JOHN SMITH", "SMITH, JOHN"}},
      {"John Doe Jr.", {"John Doe Jr.", "Doe, John, Jr.", "JOHN DOE JR", "DOE, JOHN, JR"}},
      {"Cher", {"Cher"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(name_forms(c.name), c.forms) << c.name;
}

}  // namespace
}  // namespace tagset::schema
