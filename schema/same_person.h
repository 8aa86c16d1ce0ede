// The rule of "the same person", one for the program and the data tool. Names and
// addresses are compared after letter case, accents, punctuation and blanks are
// folded: a name stored "Last, First" reads as "First Last" (so "Smith, John",
// "SMITH,JOHN" and "John Smith" are one), and the words of a street address are
// taken the postal way ("12 Elm Street, Apartment 3" is "12 ELM ST # 3"). A ZIP counts
// by its first five digits; without a ZIP the city and state stand in for it.
//
// Two people are the same when their addresses and names agree so; possibly the same
// when their addresses agree and their names are close: one edit apart ("Jon" and
// "John", "Smith" and "Smiht"), one name's initial for the other's ("J. Smith"), a
// middle initial on one side only, or the same words in another order; but never
// when one is "Jr." and the other is not. A person without a street address is never
// taken for another.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tagset::schema {

// A person's fields as stored (blank-padded or not).
struct PersonText {
  std::string_view name, address, address1, city, state, zip;
};

// What the rule compares: the folded name, and the address as one key (street lines,
// then the ZIP's five digits or else the city and state). An empty address: the
// person has no street address.
struct PersonKey {
  std::string name;
  std::string address;
};

enum class Likeness { kDifferent, kPossible, kSame };

PersonKey person_key(const PersonText& p);
Likeness likeness(const PersonKey& a, const PersonKey& b);

// The name in its folded form: "Smith, John Q." is "JOHN Q SMITH".
std::string folded_name(std::string_view stored_name);
// The address key of person_key: equal for two addresses that agree by the rule.
std::string address_key(const PersonText& p);
// The forms a name may be stored in that the rule takes for it, each once whatever
// its letter case: as given, turned ("John Q. Smith" for "Smith, John Q." and back),
// and both folded ("SMITH, JOHN Q"). An exact lookup by each finds the same person
// under the usual ways of writing a name.
std::vector<std::string> name_forms(std::string_view stored_name);
// True when two different folded names are close, as told above.
bool names_close(std::string_view a, std::string_view b);

}  // namespace tagset::schema
