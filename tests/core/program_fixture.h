// A small program for the core tests: procedures given as lambdas, the runtime
// made and attached, and the end of a run (exit code, halt messages) captured.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/calls.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "platform/clock.h"

namespace tagset::testing {

struct ProgramFixture {
  Program program;
  ProgramBuilder pb{program};
  platform::ManualClock clock{platform::DateTime{2026, 12, 22, 14, 5, 0, 0}};
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<RuntimeScope> scope;
  std::vector<std::string> halts;
  platform::FileSystem* files = nullptr;  // none: the runtime's own files go through POSIX calls

  // Makes the runtime once every procedure is registered and declared.
  void start() {
    pb.build();
    platform::Platform p;
    p.clock = &clock;
    p.files = files;
    runtime = std::make_unique<Runtime>(p);
    scope = std::make_unique<RuntimeScope>(*runtime);
    runtime->ui.halt_message = [this](std::string_view text) { halts.emplace_back(text); };
    runtime->dump_directory = "/nonexistent-folder/";  // no dump file from these tests
    attach_program(program);
  }

  // A second run of the same program: a new runtime over the same areas.
  void restart() {
    scope.reset();
    runtime.reset();
    start();
  }

  // Runs `body`; returns the exit code when it ended the program, -1 when it returned.
  int run(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnd& end) {
      return end.exit_code;
    }
    return -1;
  }
  std::string last_halt() const { return halts.empty() ? std::string() : halts.back(); }
};

}  // namespace tagset::testing
