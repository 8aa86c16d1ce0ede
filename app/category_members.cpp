/*
 * Scans NAMES from its start to count the people holding a category number, or to set the slots
 * that hold it to 0. Each emptied slot is noted as a record position and slot index, and giving
 * back walks those notes instead of the file. Taking is undone and tried again when a write fails,
 * while giving back passes over that record and goes on.
 */
#include "app/category_members.h"

#include "app/globals.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"

namespace tagset::app {

namespace {

// A person held by another station makes the change wait and try again, this often.
constexpr int kTries = 50;
constexpr uint32_t kPauseMs = 200;

void say_while(const std::string& text) {
  if (rt().ui.wait_line) rt().ui.wait_line(text);
}

// One try: every person's slots holding `number` set to 0 and written, in one
// transaction that is rolled back when a person cannot be written now.
bool take_once(int32_t number, TakenNumber* taken) {
  const schema::NamesFile& n = G.names;
  taken->from.clear();
  files::START_TRANSACTION(n.file);
  files::SET(n.file);
  while (again()) {
    if (when(files::IS_EOF(n.file))) break;
    files::NEXT(n.file);
    if (when(error_code() != kErrNone)) break;
    bool changed = false;
    for (int slot = 0; slot < static_cast<int>(n.cat.size()); ++slot) {
      if (when(get_long(n.cat[slot]) != number)) continue;
      put(n.cat[slot], 0);
      // One note per slot: a person with number 7 in slots 1 and 4 is noted twice but written
      // once.
      taken->from.emplace_back(files::POINTER(n.file), slot);
      changed = true;
    }
    if (!changed) continue;
    files::PUT(n.file);
    if (when(error_code() != kErrNone)) {
      // The rollback undoes the people already written in this try, so notes about them would name
      // slots that still hold the number.
      files::ROLLBACK(n.file);
      taken->from.clear();
      return false;
    }
  }
  files::COMMIT(n.file);
  return true;
}

}  // namespace

int32_t people_in_category(int32_t number) {
  const schema::NamesFile& n = G.names;
  say_while("COUNTING THE PEOPLE IN CATEGORY " + std::to_string(number));
  int32_t count = 0;
  files::SET(n.file);
  while (again()) {
    if (when(files::IS_EOF(n.file))) break;
    files::NEXT(n.file);
    if (when(error_code() != kErrNone)) break;
    for (const Operand& c : n.cat)
      if (when(get_long(c) == number)) {
        ++count;
        // A person with the number in two slots counts once.
        break;
      }
  }
  say_while("");
  return count;
}

bool take_number_from_people(int32_t number, TakenNumber* taken) {
  taken->number = number;
  say_while("TAKING NUMBER " + std::to_string(number) + " FROM THE PEOPLE IN IT");
  bool done = false;
  // If all 50 tries fail, the pauses alone take 50 x 200 ms, 10 seconds; each comes after the
  // rollback, outside the transaction.
  for (int i = 0; i < kTries && !done; ++i) {
    done = take_once(number, taken);
    if (!done) rt().platform().clock->sleep_ms(kPauseMs);
  }
  say_while("");
  if (!done) taken->number = 0;
  return done;
}

int32_t give_number_back(const TakenNumber& taken) {
  const schema::NamesFile& n = G.names;
  int32_t given = 0;
  files::START_TRANSACTION(n.file);
  for (const auto& [position, slot] : taken.from) {
    files::GET(n.file, rt().push_long(position));
    // A slot given another number since then keeps it.
    if (when(error_code() != kErrNone || get_long(n.cat[static_cast<size_t>(slot)]) != 0)) continue;
    put(n.cat[static_cast<size_t>(slot)], taken.number);
    files::PUT(n.file);
    if (when(error_code() == kErrNone)) ++given;
  }
  files::COMMIT(n.file);
  return given;
}

TakenNumber& last_number_taken() { return rt().layer<TakenNumber>(); }

}  // namespace tagset::app
