// The column names of the contact exports of the common address books: webmail
// (Google, Outlook.com, Yahoo), the desktop mail programs (Outlook, Thunderbird,
// Evolution, KAddressBook), office suites' and phones' contact lists and spreadsheets
// made by hand, in English, German, French and Spanish. A name is matched as
// schema::match_key makes it, so that case, accents, blanks and punctuation do not
// count ("Home ZIP-Code", "home zipcode").
#pragma once
#include <string_view>

namespace tagset::tagdata {

// What a column holds.
enum class Meaning {
  kNothing,  // known, but nothing the records keep (e-mail, notes, birthday, fax)
  kFirst,
  kLast,
  kFull,  // a whole name, "John Smith" (or "Smith, John")
  kCompany,
  kStreet,
  kStreet2,
  kStreet3,
  kHouseNumber,
  kExtended,
  kPoBox,
  kCity,
  kRegion,
  kPostal,
  kCountry,
  kFormatted,   // the whole address, in lines
  kPhone,       // one of several: the first that is not empty by `rank`
  kLabels,      // names separated by " ::: "
  kCategories,  // names separated by ";" or ","
};

// The addresses an export may hold, in the order one is chosen: a sheet's one address
// (and the second and third that a repeated "City" column starts), the numbered ones
// ("Address 1 - Street"), home, business, other.
inline constexpr int kFirstPlainAddress = 1, kPlainAddresses = 3;
inline constexpr int kFirstNumberedAddress = 4, kNumberedAddresses = 3;
inline constexpr int kHomeAddress = 7, kWorkAddress = 8, kOtherAddress = 9;
inline constexpr int kAddressGroups = 10;  // 0 is no address

struct ColumnMeaning {
  Meaning meaning = Meaning::kNothing;
  int group = 0;  // address parts: the address (kFirstPlainAddress ...)
  int rank = 0;   // kPhone: the lower the sooner taken
};

// The meaning of the column named `header`, or nullptr for a name no export uses.
const ColumnMeaning* column_meaning(std::string_view header);

// What an unknown column's name suggests it holds of an address: "street", "postal
// code" or "city" (its name has "Street", "Adresse", "Zip", "PLZ", "Ville", ... in
// it, but no "mail" or "web"), or "" for anything else.
std::string_view address_part_named(std::string_view header);

}  // namespace tagset::tagdata
