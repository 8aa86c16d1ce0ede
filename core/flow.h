// Control flow the procedures rely on: every decision of a conditional, a
// selection by value and a loop polls Ctrl-Break after it is taken; the choice
// of a numbered branch does not.
//
//   if (when(compare(a, b) < 0)) ...
//   Selection s(key);  if (s.is(ENTER)) ... else if (s.is(ESC)) ... else ...
//   while (again()) { ... break; }
//   for (CountedLoop i(row, 1, 3); i.next();) ...   // leaves row at 4
//   switch (branch_number(k, 3)) { case 1: ... case 4: fall-back }
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/operand.h"
#include "core/value.h"

namespace tagset {

// A conditional branch: polls, then gives the condition back.
bool when(bool condition);

// A loop without a counter: polls and says go on.
bool again();

// A numbered branch: k from 1 to n gives k, any other k gives n + 1 (the fall-back).
inline int branch_number(int32_t k, int n) { return k >= 1 && k <= n ? static_cast<int>(k) : n + 1; }

// A selection by value: the selector is evaluated once; each tested value is
// compared with it (equality by compare) and polls.
class Selection {
 public:
  explicit Selection(Operand selector);
  bool is(Operand value);
  bool equals(int32_t value);
  bool equals(std::string_view value);

 private:
  bool decide(bool match);
  Ref selector_;
  std::array<uint8_t, 8> number_{};  // an intermediate selector's own copy
  std::string text_;
};

// A counted loop: the counter is set to `first`; each later pass adds `step`;
// it ends as soon as the counter is beyond `limit` (greater with step > 0, less
// otherwise) and then holds the first value beyond it. Long arithmetic for BYTE,
// SHORT and LONG counters, real otherwise.
class CountedLoop {
 public:
  CountedLoop(Operand counter, double first, double limit, double step = 1);
  // Sets or steps the counter; true when the body is to run.
  bool next();

 private:
  Operand counter_;
  double first_, limit_, step_;
  bool started_ = false;
};

}  // namespace tagset
