// Label lines: how stored names and addresses become the lines of a label, and the
// normalisation the entry forms (and the data tool) apply to a typed name.
#pragma once
#include <string>
#include <string_view>

namespace tagset::app {

// "Smith, John" (surname, comma, given names) prints as "John Smith"; a name without a
// comma (a firm's name) prints as stored.
std::string label_name(std::string_view stored_name);

// The last line of an address: city without trailing blanks, ", ", state, a blank, ZIP,
// at most `width` characters. When it would not fit, the city is shortened so that the
// state and ZIP always print whole.
std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width);

// A name typed with a comma directly followed by the next word gets a blank after the
// comma ("Smith,John" becomes "Smith, John"), cut to `width` characters.
std::string normalised_name(std::string_view typed, size_t width);

}  // namespace tagset::app
