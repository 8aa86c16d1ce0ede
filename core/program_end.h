// ProgramEnd: how end_program leaves every procedure at once. Thrown only by
// end_program and caught only by the program entry (core/startup), which then
// returns the exit code; no other code catches it.
#pragma once

namespace tagset {

struct ProgramEnd {
  int exit_code;
};

}  // namespace tagset
