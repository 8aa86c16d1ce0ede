// An address written out whole, in lines, as an address book keeps it beside (or
// instead of) its parts ("Address 1 - Formatted", a card's LABEL), cut into the parts
// that the records hold.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tagset::tagdata {

struct AddressParts {
  std::vector<std::string> street_lines;
  std::string city, region, postal, country;
};

// The parts of `text` (UTF-8): its lines (or, written on one line, its comma-separated
// pieces); a last line that names a country is the country; the line before it the
// city with its postal code and region, in the ways of the world: "Springfield, IL
// 62701", "Toronto ON M5V 2T6", "10115 Berlin", "D-10115 Berlin", "1012 AB Amsterdam",
// "London" above "SW1A 1AA"; the lines above them the street.
AddressParts split_formatted_address(std::string_view text);

}  // namespace tagset::tagdata
