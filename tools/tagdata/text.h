// Text between CSV (UTF-8) and record fields (code page 437, blank-padded).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tagset::tagdata {

// Letters a to z upper-cased, as the entry forms do for category names.
std::string upper_ascii(std::string_view s);

// True when `s` is one or more of the digits 0 to 9 and nothing else.
bool all_digits(std::string_view s);

// The digits of a phone number as people and spreadsheets write it: "(217) 555-1234",
// "217.555.1234", "+1 217 555 1234", or a spreadsheet's number "2175551234.0". Marks
// between the digits are dropped; so is the country code 1 in front of a written-out
// 11-digit number (a bare run of digits is taken as it is). False, with the reason in
// `problem`, for letters or more than 11 digits. Empty text gives no digits.
bool phone_digits(std::string_view text, std::string* digits, std::string* problem);

// The two address lines of an address book's address: the lines of `parts` (street
// lines, a second street, an extended address; each may hold line breaks), then the
// post office box ("PO Box N" when it is a number alone), empty ones left out. The
// first line is the first address line; the others, joined by ", ", the second.
std::pair<std::string, std::string> address_lines(const std::vector<std::string>& parts, const std::string& po_box);

}  // namespace tagset::tagdata
