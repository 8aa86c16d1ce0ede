#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <functional>
#include <new>

#include "core/break_poll.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "tests/temp_folder.h"

namespace tagset {
namespace {

// A terminal that only counts what is asked of it.
struct CountingTerminal : platform::Terminal {
  int presents = 0, bells = 0, restores = 0, reads = 0;
  void present(const platform::Screen&) override { ++presents; }
  bool key_waiting() override { return false; }
  platform::KeyWait read_key(int, uint16_t*) override {
    ++reads;
    return platform::KeyWait::kClosed;
  }
  void bell() override { ++bells; }
  void restore() override { ++restores; }
  int touched() const { return presents + bells + restores + reads; }
};

struct Startup : ::testing::Test {
  CountingTerminal terminal;
  platform::ManualClock clock;
  Program program;
  ProgramBuilder pb{program};
  std::string out;
  std::vector<std::string> trace;
  RunOptions options{false, [this](std::string_view s) { out += s; }};

  int run(std::vector<const char*> args, RunOptions opts) {
    args.insert(args.begin(), "tagset");
    pb.build();
    platform::Platform p;
    p.terminal = &terminal;
    p.clock = &clock;
    return run_program(p, static_cast<int>(args.size()), args.data(), program, opts);
  }
  int run(std::vector<const char*> args = {}) { return run(std::move(args), options); }
};

TEST_F(Startup, MainProcedureRunsWithTheSettingsAndTheProgramEndsNormally) {
  std::chrono::minutes delay{};
  int exit_steps = 0;
  pb.procedure("TAGSET", [&] {
    trace.push_back("main");
    delay = rt().settings.blank_delay;
    rt().add_exit_step([&] { ++exit_steps; });
  });
  program.on_start = [&] { trace.push_back("start"); };
  EXPECT_EQ(run({"V=5", "/B"}), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "main"}));
  EXPECT_EQ(delay, std::chrono::minutes(5));
  EXPECT_EQ(exit_steps, 1);
  EXPECT_EQ(terminal.restores, 1);
  EXPECT_EQ(out, "");
}

TEST_F(Startup, TooManyArgumentsEndBeforeAnythingRunsOrTouchesTheTerminal) {
  pb.procedure("TAGSET", [&] { trace.push_back("main"); });
  program.on_start = [&] { trace.push_back("start"); };
  std::vector<const char*> words(19, "w");
  EXPECT_EQ(run(words), 255);
  EXPECT_EQ(out, "\r\nToo many arguments on the command line!\r\n");
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(terminal.touched(), 0);
}

TEST_F(Startup, TransferredMainReturningEndsTheProgram) {
  Operand menu = kOmitted;
  int menu_runs = 0;
  pb.procedure("TAGSET", [&] {
    transfer_to(menu);
  });
  menu = pb.procedure("MENU", [&] {
    ++menu_runs;
    EXPECT_EQ(call_stack().frames.size(), 1u);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(menu_runs, 1);
}

TEST_F(Startup, FatalErrorEndsWith255AndStopScreenEscWith0) {
  pb.procedure("TAGSET", [] { fatal_error("", 1011); });
  const tagset::testing::TempFolder folder("startup");
  ASSERT_TRUE(folder.made());
  const std::string dir = folder.path() + "/";
  program.on_start = [&] { rt().dump_directory = dir; };  // not into the folder the tests run in
  EXPECT_EQ(run(), 255);
  std::remove((dir + "TRELVON.DMP").c_str());

  Program second;
  ProgramBuilder b2(second);
  b2.procedure("TAGSET", [] { stop_statement(); FAIL() << "Esc on the stop screen ends the program"; });
  second.on_start = [] { rt().ui.program_stop = [](std::string_view) { end_program(0); }; };
  b2.build();
  platform::Platform p;
  const char* argv[] = {"tagset"};
  EXPECT_EQ(run_program(p, 1, argv, second, options), 0);
}

TEST_F(Startup, RunningOutOfMemoryIsTheFatalErrorInsufficientMemory) {
  std::string halt;
  pb.procedure("TAGSET", [] { throw std::bad_alloc(); });
  const std::string dir = ::testing::TempDir();
  program.on_start = [&] {
    rt().dump_directory = dir;
    rt().ui.halt_message = [&](std::string_view text) { halt = std::string(text); };
  };
  EXPECT_EQ(run(), 255);
  std::remove((dir + "TRELVON.DMP").c_str());
  EXPECT_EQ(halt.substr(halt.find("\r\n") + 2), "\r\nERROR CODE:8 INSUFFICIENT MEMORY\r\nDOS ERROR :0 \r\n");
}

// Every way out runs each exit step once (the terminal is put back once), leaves its
// error code and ends with its exit code.
TEST_F(Startup, EveryEndRunsTheExitStepsOnce) {
  struct Case {
    const char* what;
    std::function<void()> main;
    int exit_code;
    uint16_t error;
  };
  const Case cases[] = {
      {"main returns", [] {}, 0, kErrNormalEnd},
      {"return_from in main", [] { return_from(); }, 0, kErrNormalEnd},
      {"Esc on the stop screen", [] { stop_statement(); }, 0, kErrNone},
      {"Ctrl-Break on the stop screen",
       [] {
         rt().ui.program_stop = [](std::string_view) {
           platform::break_flag() = true;
           poll_break();
         };
         stop_statement();
       },
       0, kErrControlBreak},
      {"fatal error", [] { fatal_error("", 1011); }, 255, kErrRunTimeHalt},
      {"out of memory", [] { throw std::bad_alloc(); }, 255, kErrRunTimeHalt},
      {"out of memory, even for the report",
       [] {
         rt().ui.halt_message = [](std::string_view) { throw std::bad_alloc(); };
         throw std::bad_alloc();
       },
       255, kErrInsufficientMemory},
      {"termination request",
       [] {
         platform::termination_request() = SIGTERM;
         when(true);
       },
       128 + SIGTERM, kErrNone},
  };
  const tagset::testing::TempFolder folder("startup");
  ASSERT_TRUE(folder.made());
  const std::string dir = folder.path() + "/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program prog;
    ProgramBuilder b(prog);
    b.procedure("TAGSET", c.main);
    int steps = 0;
    uint16_t error_at_exit = 0xFFFF;
    prog.on_start = [&] {
      rt().dump_directory = dir;
      rt().ui.program_stop = [](std::string_view) { end_program(0); };
      rt().add_exit_step([&] {
        ++steps;
        error_at_exit = error_code();
      });
    };
    b.build();
    CountingTerminal term;
    platform::Platform p;
    p.terminal = &term;
    p.clock = &clock;
    const char* argv[] = {"tagset"};
    EXPECT_EQ(run_program(p, 1, argv, prog, options), c.exit_code);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(term.restores, 1);
    EXPECT_EQ(error_at_exit, c.error);
  }
  std::remove((dir + "TRELVON.DMP").c_str());
}

TEST_F(Startup, SignalsRaiseTheFlagsThatThePollsActOn) {
  std::vector<std::string> stops;
  pb.procedure("TAGSET", [&] {
    rt().ui.program_stop = [&](std::string_view m) { stops.emplace_back(m); };
    raise(SIGINT);
    when(true);
    raise(SIGTERM);
    when(true);
    trace.push_back("not reached");
  });
  RunOptions with_signals = options;
  with_signals.install_signals = true;
  EXPECT_EQ(run({}, with_signals), 128 + SIGTERM);
  EXPECT_EQ(stops, std::vector<std::string>{"Ctrl-Break"});
  EXPECT_TRUE(trace.empty());
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // put back at the end
}

TEST_F(Startup, BeepRingsOnlyWithSoundOnAndAlwaysTakesItsTime) {
  std::vector<int> bells;
  pb.procedure("TAGSET", [&] {
    beep();
    bells.push_back(terminal.bells);
    beep(99, 5);
    bells.push_back(terminal.bells);
    rt().settings.sound = false;
    beep(1000, 10);
    bells.push_back(terminal.bells);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(bells, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(clock.slept_ms(), 160u + 50u + 100u);
}

}  // namespace
}  // namespace tagset
