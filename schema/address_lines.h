// The two address lines of a person or a return address: a second line under an empty
// first one moves up, as the entry forms save it and the data tool imports it.
#pragma once
#include <string>

namespace tagset::schema {

// When `first` is blank (nothing but blanks) and `second` is not, `second` moves into
// `first` and `second` becomes empty; true then. Otherwise both stay as they are.
bool move_address_up(std::string& first, std::string& second);

}  // namespace tagset::schema
