// PrintFixture: the whole-program fixture, plus a way to run print procedures on
// their own against data the test puts into the three files first.
//
//   seed([&] { add_category(3, "Friends"); add_person({.name = "Smith, John", .cats = {3}}); });
//   run_in_program([&] { put(G.category, 3); invoke_procedure(G.proc.PRNT_LABELS); });
#pragma once
#include <array>
#include <functional>
#include <string>

#include "tests/app/app_fixture.h"

namespace tagset::app::testing {

struct Person {
  std::string name, address, address1, city, state, zip;
  std::array<int, 6> cats{};
};

struct ReturnAddress {
  std::string name, address, address1, city, state, zip;
};

class PrintFixture : public AppFixture {
 protected:
  // Every write takes 10 ms, so that a key scripted after an idle time arrives while
  // printing is under way.
  PrintFixture() { printer.take_time(10, 0); }

  // Runs the program's start-up, shares (or creates) the three files, runs `body` in
  // place of the main procedure and ends the program. Returns the exit code.
  int run_in_program(const std::function<void()>& body);
  // The same with nothing printed kept: for putting records in place.
  void seed(const std::function<void()>& body);

  // From the start screen: ONE TIME LABELS with `line` as its first line, on to the
  // window that asks how many labels.
  void one_time_count_window(const std::string& line = "Jane Doe");

  // Inside a body: adds one record.
  static void add_category(int number, const std::string& name);
  static void add_person(const Person& p);
  static void add_return(const ReturnAddress& r);
  // Inside a body: the `nth` return address of this name in key order becomes the
  // current record, in the buffer, as the return-address list marks it.
  static void mark_return(const std::string& name, int nth = 1);

  // Printer bytes as readable text ("\r" -> "<CR>" ...), for failure messages.
  static std::string visible(const std::string& bytes);
};

// The 143 bytes of one mailing label; the 133 of one return-address label; the 164 of
// one one-time label.
std::string mailing_label(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4);
std::string return_label(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4);
std::string one_time_label(const std::array<std::string, 5>& lines);
std::string padded_to(const std::string& s, size_t width);

}  // namespace tagset::app::testing
