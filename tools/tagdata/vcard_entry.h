// What a vCard gives a record: N and FN make "Last, First" (a firm, ORG without N,
// keeps its name), the preferred ADR the address lines, city, state and ZIP, the
// preferred TEL the phone, CATEGORIES the category names.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/entry.h"
#include "tools/tagdata/vcard.h"

namespace tagset::tagdata {

// The entry of `card` for table `t`; its values are decoded as vcard_text does with
// `encoding` and `charset_of_raw`. Problems of the card (its own, values that do not
// decode, no name at all) are added to `problems`. False when the card has no address:
// it makes no label and is skipped.
bool vcard_entry(const Table& t, const Vcard& card, const std::string& encoding, bool charset_of_raw, Entry* e,
                 std::vector<Problem>* problems);

}  // namespace tagset::tagdata
