// What FIND on the address list looks for: a text anywhere in any of a person's
// fields, letter case aside ("62701" in the ZIP, "springfield" in the city, "elm" in
// an address line), and a number typed with its punctuation ("555-0142",
// "(217) 555") among the phone's digits.
#pragma once
#include <cstdint>
#include <string_view>

#include "schema/same_person.h"

namespace tagset::schema {

// True when `text` (blanks at its ends aside; empty finds nothing) is in a field of
// the person, or, made of digits and the marks a phone is written with, in the
// digits of `phone`.
bool person_has_text(const PersonText& p, int64_t phone, std::string_view text);

}  // namespace tagset::schema
