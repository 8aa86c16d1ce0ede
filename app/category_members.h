// The people in a category, for the category form's delete: how many there are, and
// the category's number taken from them in one transaction, remembered so that the
// category list can give it back when it puts the deleted category back (Ctrl-Z).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tagset::app {

// How many people of NAMES are in category `number` (read through the whole file; the
// bottom row says so meanwhile).
int32_t people_in_category(int32_t number);

// Where a number was taken from: record positions and category slots (0 to 5).
struct TakenNumber {
  int32_t number = 0;
  std::vector<std::pair<int32_t, int>> from;
};

// Takes `number` from every person in the category, in one transaction. False when
// it could not be done (a person held at another station all the while); then nobody
// has lost it.
bool take_number_from_people(int32_t number, TakenNumber* taken);

// Gives the number back to the people it was taken from, in one transaction, where the
// slot is still empty; returns how many got it back.
int32_t give_number_back(const TakenNumber& taken);

// What the last category delete took (number 0: nothing), for Ctrl-Z on the list.
TakenNumber& last_number_taken();

}  // namespace tagset::app
