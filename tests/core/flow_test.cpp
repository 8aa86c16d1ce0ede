#include <gtest/gtest.h>

#include "core/break_poll.h"
#include "core/flow.h"
#include "platform/platform.h"
#include "program_fixture.h"

namespace tagset {
namespace {

using testing::ProgramFixture;

// A runtime whose Program Stop screen records the messages it is shown.
struct Control : ::testing::Test, ProgramFixture {
  std::vector<std::string> stops;
  AreaBuilder& g = pb.globals();
  void SetUp() override {
    platform::break_flag() = false;
    platform::termination_request() = 0;
  }
  void ready() {
    start();
    rt().ui.program_stop = [this](std::string_view m) { stops.emplace_back(m); };
  }
};

TEST_F(Control, CountedLoopsEndAtTheStatedValues) {
  struct Case {
    Operand counter;
    double first, limit, step;
    int runs;
    double after;
  };
  Operand s = g.short_var(), l = g.long_var(), b = g.byte_var(), r = g.real_var();
  ready();
  const Case cases[] = {
      {s, 1, 3, 1, 3, 4},     {s, 3, 1, -1, 3, 0},   {s, 1, 0, 1, 0, 1},  {l, 10, 1, -4, 3, -2},
      {r, 0.5, 1.5, 0.5, 3, 2.0},
      // A BYTE counter running to 255: the sum 256 ends the loop (and wraps when stored).
      {b, 250, 255, 1, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.first) + ".." + ::testing::PrintToString(c.limit));
    int runs = 0;
    for (CountedLoop loop(c.counter, c.first, c.limit, c.step); loop.next();) ASSERT_LT(++runs, 100);
    EXPECT_EQ(runs, c.runs);
    EXPECT_DOUBLE_EQ(get_real(c.counter), c.after);
  }
}

TEST_F(Control, CountedLoopStepsWhatTheBodyLeftInTheCounter) {
  Operand i = g.short_var();
  ready();
  std::vector<int> seen;
  for (CountedLoop loop(i, 1, 10); loop.next();) {
    seen.push_back(get_long(i));
    put(i, get_long(i) + 2);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 4, 7, 10}));
  EXPECT_EQ(get_long(i), 13);
}

TEST_F(Control, DecisionsPollButTheNumberedBranchDoesNot) {
  Operand key = g.short_var(257);
  Operand esc = g.short_const(256), enter = g.short_const(257);
  ready();
  platform::break_flag() = true;
  EXPECT_EQ(branch_number(0, 3), 4);
  EXPECT_EQ(branch_number(4, 3), 4);
  EXPECT_EQ(branch_number(2, 3), 2);
  EXPECT_TRUE(stops.empty());

  EXPECT_TRUE(when(true));
  EXPECT_EQ(stops, std::vector<std::string>{"Ctrl-Break"});
  EXPECT_FALSE(platform::break_flag());

  Selection sel(key);
  platform::break_flag() = true;
  EXPECT_FALSE(sel.is(esc));
  platform::break_flag() = true;
  EXPECT_TRUE(sel.is(enter));
  EXPECT_EQ(stops.size(), 3u);  // each tested value polled
  EXPECT_TRUE(sel.equals(257));
  EXPECT_FALSE(sel.equals("256"));

  platform::break_flag() = true;
  EXPECT_TRUE(again());
  EXPECT_EQ(stops.size(), 4u);

  rt().in_fatal_error = true;  // no Program Stop over the Program Halt window
  platform::break_flag() = true;
  EXPECT_TRUE(again());
  EXPECT_EQ(stops.size(), 4u);
}

TEST_F(Control, SelectionOnAnIntermediateEvaluatesItOnce) {
  ready();
  Selection sel(rt().push_string("B"));
  EXPECT_EQ(rt().string_depth(), 0u);
  rt().push_string("something else");  // the runtime's scratch moves on
  rt().pop_string();
  EXPECT_FALSE(sel.equals("A"));
  EXPECT_TRUE(sel.equals("B"));
}

TEST_F(Control, StopStatementMessages) {
  Operand spaced = g.string_var(9, "  abc");
  Operand hello = g.string_const("HELLO");
  Operand long_const = g.string_const(std::string(60, 'c'));
  Operand v251 = g.string_var(251, std::string(251, 'v'));
  Operand v252 = g.string_var(252, std::string(252, 'w'));
  ready();
  stop_statement();
  stop_statement(hello);
  stop_statement(spaced);
  stop_statement(long_const);
  stop_statement(v251);
  stop_statement(v252);
  stop_statement(rt().push_long(42));
  EXPECT_EQ(stops, (std::vector<std::string>{"NO REASON GIVEN", "HELLO", "'  abc    '", std::string(46, 'c'),
                                             "'" + std::string(45, 'v'), std::string(46, 'w'), "'42'"}));
  rt().settings.stop_screen_suppressed = true;  // switch C
  stop_statement(hello);
  platform::break_flag() = true;
  when(true);
  EXPECT_EQ(stops.size(), 7u);
}

TEST_F(Control, CtrlBreakDuringTheStopScreenAborts) {
  ready();
  int exits = 0;
  rt().add_exit_step([&] { ++exits; });
  rt().ui.program_stop = [](std::string_view) {
    platform::break_flag() = true;  // pressed while the screen waits for a key
    poll_break();
  };
  EXPECT_EQ(run([] { stop_statement(); }), 0);
  EXPECT_EQ(error_code(), kErrControlBreak);
  EXPECT_EQ(exits, 1);
}

TEST_F(Control, TerminationRequestEndsThroughTheExitSteps) {
  ready();
  int exits = 0;
  rt().add_exit_step([&] { ++exits; });
  platform::termination_request() = 15;
  EXPECT_EQ(run([] { when(true); }), 128 + 15);  // as the shell reports a SIGTERM
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(platform::termination_request(), 0);
}

}  // namespace
}  // namespace tagset
