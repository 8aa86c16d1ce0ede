// FormFixture: runs one procedure of the program headless without the start screen
// and the menus. The main procedure is replaced by a driver that shares the three
// files (creating them), runs the test's setup and then the procedure under test.
//
//   TEST_F(FormFixture, ...) {
//     seed_category(3, "FRIENDS");
//     type("X"); key(keys::kEnter);
//     drive([&] { position_category(3); put(G.action, 2); invoke_procedure(G.proc.CAT_F); });
//   }
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/files/fixture.h"
#include "app_fixture.h"
#include "core/operand.h"

namespace tagset::app::testing {

class FormFixture : public AppFixture {
 protected:
  // Runs the program with `body` as the main procedure (after the files are shared).
  // The action code the body leaves is kept in `action_after`.
  int drive(std::function<void()> body);

  // Records written before the program runs (by a station of their own).
  void seed_category(int no, const std::string& name);
  void seed_name(const std::string& name, const std::string& address = "", int cat1 = 0, int64_t phone = 0);
  void seed_return(const std::string& name, const std::string& address = "");

  // Another station sharing the files does `act` (at a hook of the script, say).
  static void other_station(const std::function<void(files::testing::Station&)>& act);

  // Inside a driver: makes the category with this number (or the first name or return
  // address in key order) the file's current record, in the record buffer.
  static void position_category(int no);
  static void position_first(Operand file, Operand key);

  // After the run: the files' contents in key order.
  std::vector<std::pair<int, std::string>> categories();
  struct Person {
    std::string name, address, address1, city;
    int cat[6];
    std::string state;
    int64_t phone = 0;
  };
  std::vector<Person> people();
  std::vector<std::pair<std::string, std::string>> returns();  // name, first address line

  int action_after = -1;
  // Procedures replaced for the run by name (say CAT_LIST choosing a category, or
  // PRNT_LABELS noting what it was asked to print).
  std::map<std::string, std::function<void()>> stand_ins;
};

}  // namespace tagset::app::testing
