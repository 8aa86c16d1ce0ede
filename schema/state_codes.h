// The two-letter postal codes of the states and territories of the United States and
// the provinces and territories of Canada, found from the ways people write them.
#pragma once
#include <string_view>

namespace tagset::schema {

struct Region {
  std::string_view code;     // "NY", "QC"
  std::string_view country;  // "US" or "CA"
};

// The region that `written` names: its code in any case or with dots ("ny", "N.Y."),
// an ISO form ("US-NY"), its name in English ("New York", "district of columbia"),
// for Canada in French too ("Québec", "Colombie-Britannique"), or the abbreviation of a
// newspaper ("Calif.", "Mass."). Accents, case, blanks and punctuation do not matter.
// nullptr when it names none of them.
const Region* find_region(std::string_view written);

}  // namespace tagset::schema
