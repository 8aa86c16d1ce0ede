// Label lines: how stored names and addresses become the lines of a label.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// "Smith, John" (surname, comma, given names) prints as "John Smith"; a name without a
// comma (a firm's name) prints as stored.
std::string label_name(std::string_view stored_name);

// The last line of an address: city without trailing blanks, ", ", state, a blank, ZIP,
// at most `width` characters. When it would not fit, the city is shortened so that the
// state and ZIP always print whole.
std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width);

}  // namespace tagset::schema
