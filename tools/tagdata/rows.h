// The checks every imported record goes through, as the entry forms would make them:
// the character set, lengths, phone digits, category numbers and names; and for a
// person from an address book the record rules: a name and an address or nothing, the
// state's two-letter code, the country on a line of its own.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/entry.h"

namespace tagset::tagdata {

// One entry made ready for its record: a value for every column of the table.
struct Prepared {
  int line = 0;
  std::vector<std::string> text;  // code page 437, trailing blanks cut
  std::vector<int64_t> number;    // phone and category numbers
};

// The categories in the file when the import starts, by number and by (upper-case,
// code page 437) name; the value is the line that adds it, 0 for one in the file.
struct Categories {
  std::map<int, int> numbers;
  std::map<std::string, int> names;
  std::map<std::string, int> by_name;  // name -> number
};

// Reads CATEGORY.DAT (open) through `cat`.
Categories read_categories(const schema::CategoryFile& cat);

// A category that the import makes (--create-categories), its number given at last.
struct NewCategory {
  std::string name;  // code page 437, upper case
  int line = 0;      // the first line that names it
  bool used = false; // named by a row that goes in
  int number = 0;
};

struct CheckOptions {
  bool create_categories = false;  // category names that no category has are made
  bool strict = false;             // what would be changed or left out refuses the entry instead
  std::string home_country = "US"; // ISO code: the country the list is for
  std::string language = "en";     // of the country lines written for the others
  std::string kind = "row";        // what an entry is called in messages: "row", "card"
};

enum class Verdict { kGood, kBad, kSkipped };

class RowChecker {
 public:
  RowChecker(const Table& t, Categories& cats, const CheckOptions& o) : t_(t), cats_(cats), o_(o) {}

  // Checks one entry: kGood with `p` filled, kBad with its problems added to
  // `problems`, kSkipped (a person of an address book without a name or an address)
  // with the reason in `notes`. Things worth telling about a good entry that refuse
  // nothing (characters written plainer, a phone left out) go to `notes` too. The
  // category numbers of categories still to be made are -1 - their index in
  // new_categories().
  Verdict check(const Entry& e, Prepared* p, std::vector<Problem>* problems, std::vector<Problem>* notes);

  // After every entry: the problems of the categories to be made (no free number left),
  // on the line that first names each.
  void check_new_categories(std::vector<Problem>* problems) const;

  std::vector<NewCategory>& new_categories() { return new_; }
  // Category names that no category has, with the number of entries naming each
  // (without --create-categories: they are left out).
  const std::map<std::string, int>& unknown_categories() const { return unknown_; }
  // The good entries of which some text was written in plainer characters.
  size_t rewritten() const { return rewritten_; }

 private:
  void check_category(Prepared* p, std::vector<Problem>* problems);
  std::string name_for_number(const std::string& shown, const std::string& name) const;
  void add_named_categories(const Entry& e, Prepared* p, std::vector<int>* pending, std::vector<Problem>* problems,
                            std::vector<Problem>* notes, std::vector<std::string>* changes);
  void place_address(const Entry& e, Prepared* p, std::vector<Problem>* problems, std::vector<Problem>* notes);
  int column(std::string_view name) const;

  const Table& t_;
  Categories& cats_;
  CheckOptions o_;
  std::vector<NewCategory> new_;
  std::map<std::string, int> unknown_;
  size_t rewritten_ = 0;
};

}  // namespace tagset::tagdata
