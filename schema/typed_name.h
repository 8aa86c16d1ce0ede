// A person's name as typed on the address form or imported: the one change made to it
// before it is stored.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// A name typed with a comma directly followed by the next word gets a blank after the
// comma ("Smith,John" becomes "Smith, John"), cut to `width` characters.
std::string normalised_name(std::string_view typed, size_t width);

}  // namespace tagset::schema
