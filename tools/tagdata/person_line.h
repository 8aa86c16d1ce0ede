// A person of NAMES in one line for the user, as the duplicates review, a merge and an
// import's skipped rows show them: "Smith, John | 12 Elm St, Apt 3 | Springfield, IL
// 62701 | 1 FRIENDS, 7 CLUB" (UTF-8).
#pragma once
#include <map>
#include <string>

#include "schema/app_files.h"
#include "tools/tagdata/session.h"

namespace tagset::tagdata {

// The names of the categories in CATEGORY.DAT (open), by number.
std::map<int, std::string> category_names(const schema::CategoryFile& cat);

// Opens NAMES.DAT shared, and CATEGORY.DAT for the names of the categories (none when
// it is not there); false, said on io.err, when NAMES.DAT cannot be opened.
bool open_people(Io& io, const Files& f, std::map<int, std::string>* categories);

// The person in the NAMES record buffer.
std::string person_line(const schema::NamesFile& n, const std::map<int, std::string>& categories);

// A person's categories: "1 FRIENDS, 7 CLUB", a number that names no category alone,
// "no category" for none.
std::string categories_text(const std::vector<int>& numbers, const std::map<int, std::string>& categories);

}  // namespace tagset::tagdata
