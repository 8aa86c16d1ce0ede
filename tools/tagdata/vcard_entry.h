// What a vCard gives a record: N makes "Last, First" (without it FN turned round, and a
// firm's ORG only when the card names no person), the preferred ADR the address lines,
// city, state, ZIP and country (its LABEL split when the parts are empty), the
// preferred TEL the phone, CATEGORIES the category names.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/entry.h"
#include "tools/tagdata/vcard.h"

namespace tagset::tagdata {

// The entry of `card` for table `t`; its values are decoded as vcard_text does with
// `encoding` and `charset_of_raw`. What refuses the card (its own problems, a name or
// address that does not decode, a property it uses cut short by a line that is no
// property) goes to the entry's problems; a phone or categories that do not decode are
// left out with a note. A property the card does not use never refuses it.
Entry vcard_entry(const Table& t, const Vcard& card, const std::string& encoding, bool charset_of_raw);

}  // namespace tagset::tagdata
