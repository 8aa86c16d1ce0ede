// A person's name written in full ("John Q. Smith", as an address book's display name
// holds it) as the records keep it: family name first, a comma, the given names.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// "John Q. Smith" gives "Smith, John Q.", "Ludwig van Beethoven" "van Beethoven,
// Ludwig", "John Smith Jr." "Smith Jr., John". A name that holds a comma already, or
// is one word, stays as it is. Blanks are trimmed and runs of them made one.
std::string family_first(std::string_view full);

}  // namespace tagset::schema
