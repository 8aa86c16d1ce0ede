// Procedure calls: every procedure is called through its table entry, with its
// arguments bound to its declared parameters, and returns to its caller through
// the call frame. A procedure is a C++ function void(); its local routines are
// plain lambdas or functions that share its areas and need no frame.
//
//   invoke_procedure(SEL_CAT);                       // a procedure, no arguments
//   invoke_procedure(COUNT_FN, kCallLong, {name});   // a function: its value is then -2
//   return_from(total);                              // leaves the running procedure
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/area.h"
#include "core/operand.h"
#include "core/program_format.h"

namespace tagset {

// The kind of a call: a procedure, or a function returning a long, a real or a string.
inline constexpr uint8_t kCallProcedure = 0;
inline constexpr uint8_t kCallLong = 1;
inline constexpr uint8_t kCallReal = 2;
inline constexpr uint8_t kCallString = 3;

// What a call records until the callee returns.
struct CallFrame {
  Area* caller_area = nullptr;
  Operand caller_entry = kOmitted;
  uint8_t kind = kCallProcedure;
  Operand callee = kOmitted;
  Area* callee_area = nullptr;
  // The intermediates that belong to the caller; the callee's leftovers are dropped.
  size_t longs = 0, reals = 0, strings = 0, flags = 0;
  size_t contexts = 0;     // module contexts saved before the call
  size_t bound_mark = 0;   // Runtime::bound_areas entries before the call
  // The callee's binding cells as they were, put back on return (a procedure may call itself).
  std::vector<std::pair<uint8_t*, std::array<uint8_t, prog::kCellSize>>> saved_cells;
  // Variables made for constants and intermediates passed to reference parameters.
  std::vector<std::unique_ptr<Area>> scratch;
  // The value given to return_from.
  bool has_value = false;
  bool value_is_number = false;
  int16_t number = 0;
  int32_t long_value = 0;
  double real_value = 0;
  std::string string_value;
};

// The call-frame stack of the run (kept as a layer of the runtime).
struct CallStack {
  std::vector<CallFrame> frames;
};
CallStack& call_stack();

// Calls the procedure whose table entry is `entry`. Returns when it returns; a
// function's value is then the most recent intermediate of its form.
void invoke_procedure(Operand entry, uint8_t kind, std::span<const Operand> arguments);
inline void invoke_procedure(Operand entry, uint8_t kind = kCallProcedure, std::initializer_list<Operand> arguments = {}) {
  invoke_procedure(entry, kind, std::span<const Operand>(arguments.begin(), arguments.size()));
}

// Ends the running procedure. `value` (an operand, or omitted) is a function's
// value. Outside any call the main procedure has returned: the program ends normally.
[[noreturn]] void return_from(Operand value = kOmitted);
[[noreturn]] void return_from_number(int16_t value);  // an immediate 16-bit number

// Makes `entry` the new main procedure, closes the screens, empties the
// intermediates and the call frames and starts it as the outermost procedure.
[[noreturn]] void transfer_to(Operand entry);

// Runs the main procedure, restarting it after every transfer; when it returns
// the program ends normally (error 69, exit code 0). Never returns.
[[noreturn]] void run_main_procedure();

// Binds `program`'s areas to the active runtime: the global area is both the
// global and the current area, and every area can be named by a binding cell.
void attach_program(class Program& program);

}  // namespace tagset
