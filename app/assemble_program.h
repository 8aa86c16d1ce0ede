// The application program: its procedure table, files and globals, assembled once.
#pragma once

namespace tagset {
class Program;
}

namespace tagset::app {

// Fills `program` with the procedure table, the global files and variables and
// every procedure's own declarations.
void build_program(Program& program);

}  // namespace tagset::app
