// What a mailing prints, as PRINT LABELS asks for it: the people of one category, of
// several, or everyone in the address file, or of those one for each address; and the
// order of the labels, by name (as the name key orders them) or by ZIP code. SEL_CAT sets it, PRNT_LABELS reads it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "schema/category_numbers.h"

namespace tagset::app {

enum class MailingOrder : uint8_t { kName, kZip };

struct MailingChoice {
  bool everyone = false;
  std::vector<int> categories;  // when not everyone: each chosen number once, in the order typed
  std::vector<int> in_ranges;   // those of them that only a range ("2-5") named
  MailingOrder order = MailingOrder::kName;
  // A household mailing: of the people chosen, only the first at each address, in name order.
  bool one_per_address = false;

  // True when a person filed in `cats` (0 for an empty field) is to get a label: once,
  // however many of their categories were chosen.
  bool takes(const std::array<int32_t, schema::kCategoriesPerPerson>& cats) const;
};

// The mailing PRNT_LABELS prints next.
MailingChoice& mailing_choice();

// What was typed in the category field: a number ("3"), several ("1,3,7", "1 3 7", a
// range "2-5" among them), or everyone ("*" or "ALL", in any case). Nothing is read
// for an empty field or a text that is none of these: *error then says what is wrong
// (empty for an empty field).
std::optional<MailingChoice> read_categories(const std::string& typed, std::string* error);

}  // namespace tagset::app
