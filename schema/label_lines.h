// Label lines: how stored names and addresses become the lines of a label.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// A person's name as the label prints it. Stored as surname, comma, given names, it
// is turned around: "Smith, John" prints as "John Smith". What follows a second comma
// is a suffix, printed after the surname: "Doe, John, Jr." prints as "John Doe Jr.".
// A name without a comma (a firm's name), or one whose part after the comma is a
// company form ("ACME, Inc.", "Widgets, Ltd."), prints as stored.
std::string label_name(std::string_view stored_name);

// The last line of an address: city, ", ", state, a blank, ZIP, at most `width`
// characters. A part left empty is left out with its separator ("Berlin 10115"), and
// a ZIP of nine digits prints as ZIP+4 ("62701-9999"). When the line would not fit,
// the city is shortened so that the state and ZIP always print whole.
std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width);

}  // namespace tagset::schema
