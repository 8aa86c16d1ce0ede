#include <gtest/gtest.h>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "program_fixture.h"

namespace tagset {
namespace {

using testing::ProgramFixture;

TEST(Calls, TooManyArgumentsStopWithError22) {
  ProgramFixture f;
  bool ran = false;
  Operand p = f.pb.procedure("P", [&] { ran = true; });
  Operand arg = f.pb.globals().short_var();
  f.start();
  EXPECT_EQ(f.run([&] { invoke_procedure(p, kCallProcedure, {arg}); }), 255);
  EXPECT_FALSE(ran);
  EXPECT_NE(f.last_halt().find("0 DEFINED - 1 PASSED\r\nERROR CODE:22 INCORRECT NUMBER OF PARAMETERS"),
            std::string::npos)
      << f.last_halt();
  EXPECT_EQ(error_code(), kErrRunTimeHalt);
}

TEST(Calls, LocalVariablesKeepTheirValuesBetweenCalls) {
  ProgramFixture f;
  Operand count = kOmitted;
  std::vector<int> seen;
  Operand p = f.pb.procedure("COUNTER", [&] {
    put(count, get_long(count) + 1);
    seen.push_back(get_long(count));
  }, [&](ProcedureBuilder& b) { count = b.short_var(); });
  f.start();
  invoke_procedure(p);
  invoke_procedure(p);
  invoke_procedure(p);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// A procedure with a value parameter and a reference parameter that adds the first
// to what the second stands for; the caller's areas come back after the call.
struct AddTo : ::testing::Test, ProgramFixture {
  Operand x = kOmitted, y = kOmitted, add = kOmitted, g_total = kOmitted, g_seven = kOmitted, g_file_like = kOmitted;
  std::vector<std::string> flags;
  void declare() {
    add = pb.procedure("ADD_TO", [this] {
      Area* a = rt().local_area;
      const uint8_t* passed = a->at(get_off24(a->desc.data() + 4));
      flags.push_back(std::to_string(passed[0]) + std::to_string(passed[1]));
      put(y, get_long(y) + get_long(x));
    }, [this](ProcedureBuilder& b) {
      x = b.value_param(b.short_var());
      y = b.ref_param();
    }, 2);
    g_total = pb.globals().long_var(10);
    g_seven = pb.globals().long_const(7);
    // A descriptor that is no value (a module entry): the stand-in for a file or screen.
    g_file_like = global_id(5);
  }
};

TEST_F(AddTo, BindsValueAndReferenceParametersAndSetsPassedFlags) {
  declare();
  start();
  Area* before = rt().local_area;
  Operand five = rt().push_long(5);
  invoke_procedure(add, kCallProcedure, {five, g_total});
  EXPECT_EQ(get_long(g_total), 15);
  EXPECT_EQ(rt().local_area, before);
  EXPECT_EQ(flags.back(), "11");
  // A constant given for a reference parameter is bound to a copy; the caller's
  // constant does not change.
  Operand seven = g_seven;
  invoke_procedure(add, kCallProcedure, {seven, seven});
  EXPECT_EQ(get_long(seven), 7);
  // With one argument the reference parameter is not passed: using it stops with 25.
  EXPECT_EQ(run([&] { invoke_procedure(add, kCallProcedure, {seven}); }), 255);
  EXPECT_EQ(flags.back(), "10");
  EXPECT_NE(last_halt().find("ERROR CODE:25 EXTERNAL PARAMETER NOT PASSED"), std::string::npos) << last_halt();
}

TEST_F(AddTo, ArgumentKindErrorsNameTheParameter) {
  declare();
  start();
  EXPECT_EQ(run([&] { invoke_procedure(add, kCallProcedure, {g_file_like, g_total}); }), 255);
  EXPECT_NE(last_halt().find("PARAMETER 1\r\nERROR CODE:61 EXTERNAL PARAMETER EXPECTED"), std::string::npos)
      << last_halt();
}

TEST(Calls, ReferenceParametersPassOnAndValueParametersWithoutArgumentsAreCleared) {
  ProgramFixture f;
  Operand outer_ref = kOmitted, inner_ref = kOmitted, inner_text = kOmitted, inner = kOmitted;
  std::vector<std::string> seen;
  Operand outer = f.pb.procedure("OUTER", [&] { invoke_procedure(inner, kCallProcedure, {outer_ref}); },
                                 [&](ProcedureBuilder& b) { outer_ref = b.ref_param(); }, 1);
  inner = f.pb.procedure("INNER", [&] {
    seen.push_back("[" + get_text(inner_text) + "]");
    put(inner_ref, "!" + get_text(inner_ref));
    put(inner_text, "set");
  }, [&](ProcedureBuilder& b) {
    inner_ref = b.ref_param();
    inner_text = b.value_param(b.string_var(3));
  }, 2);
  Operand word = f.pb.globals().string_var(6, "HI");
  f.start();
  invoke_procedure(outer, kCallProcedure, {word});
  EXPECT_EQ(get_text(word), "!HI   ");
  invoke_procedure(outer, kCallProcedure, {word});
  EXPECT_EQ(get_text(word), "!!HI  ");
  EXPECT_EQ(seen, (std::vector<std::string>{"[   ]", "[   ]"}));  // blank again on every call
  // An intermediate passed by reference is bound to a copy of its own.
  invoke_procedure(inner, kCallProcedure, {f.runtime->push_string("AB"), f.runtime->push_string("xyz")});
  EXPECT_EQ(seen.back(), "[xyz]");
  EXPECT_EQ(f.runtime->string_depth(), 0u);
  // After the call the cells are as they were: not passed.
  const Area& a = *f.program.by_entry(inner)->area;
  EXPECT_EQ(get_u32(&a.data[get_off24(&a.desc[inner_ref + 2])]), 0xFFFFFFFFu);
}

TEST(Calls, TypedReferenceParameterAcceptsOnlyItsKind) {
  ProgramFixture f;
  Operand p = f.pb.procedure("TYPED", [] {}, [](ProcedureBuilder& b) { b.ref_param(kStringVar); }, 1);
  AreaBuilder& g = f.pb.globals();
  Operand text = g.string_var(4);
  Operand number = g.short_var();
  f.start();
  invoke_procedure(p, kCallProcedure, {text});
  EXPECT_EQ(f.run([&] { invoke_procedure(p, kCallProcedure, {number}); }), 255);
  EXPECT_NE(f.last_halt().find("PARAMETER 1\r\nERROR CODE:57 EXTERNAL PARAMETER TYPE MISMATCH"), std::string::npos)
      << f.last_halt();
}

TEST(Calls, FunctionLeavesItsValueAndDropsItsLeftovers) {
  ProgramFixture f;
  Operand fn = f.pb.function("TWICE", [&] {
    rt().push_string("left behind");
    auto helper = [](int v) { return_from_number(static_cast<int16_t>(v * 2)); };  // a local routine
    helper(21);
    FAIL() << "return_from did not leave the procedure";
  });
  Operand text_fn = f.pb.function("NAME", [&] { return_from(rt().push_string("ABC")); });
  f.start();
  rt().push_long(99);  // the caller's own intermediate survives the call
  invoke_procedure(fn, kCallLong);
  EXPECT_EQ(rt().long_depth(), 2u);
  EXPECT_EQ(rt().pop_long(), 42);
  EXPECT_EQ(rt().pop_long(), 99);
  EXPECT_EQ(rt().string_depth(), 0u);
  invoke_procedure(fn, kCallString);
  EXPECT_EQ(rt().pop_string(), "42");
  invoke_procedure(text_fn, kCallString);
  EXPECT_EQ(rt().pop_string(), "ABC");
}

// A function that returns no value gives 0 in the form of its call: a string call gets the text "0".
TEST(Calls, FunctionWithoutValueGivesZeroInEveryForm) {
  ProgramFixture f;
  Operand silent = f.pb.function("SILENT", [] { return_from(); });
  Operand falls_off = f.pb.function("FALLS_OFF", [] {});
  f.start();
  for (Operand fn : {silent, falls_off}) {
    invoke_procedure(fn, kCallLong);
    EXPECT_EQ(rt().pop_long(), 0);
    invoke_procedure(fn, kCallReal);
    EXPECT_EQ(rt().pop_real(), 0.0);
    invoke_procedure(fn, kCallString);
    EXPECT_EQ(rt().pop_string(), "0");
  }
}

TEST(Calls, TransferMakesTheNewProcedureOutermost) {
  ProgramFixture f;
  std::vector<std::string> trace;
  Operand menu = kOmitted, start_screen = kOmitted;
  Operand main = f.pb.procedure("TAGSET", [&] {
    trace.push_back("main");
    invoke_procedure(start_screen);
    trace.push_back("main resumed");
  });
  start_screen = f.pb.procedure("BEG_SCN", [&] {
    trace.push_back("start screen");
    rt().push_long(1);
    transfer_to(menu);
  });
  menu = f.pb.procedure("MENU", [&] {
    trace.push_back("menu " + std::to_string(call_stack().frames.size()) + " " + std::to_string(rt().long_depth()));
  });
  f.start();
  ASSERT_EQ(rt().main_entry, main);
  EXPECT_EQ(f.run([] { run_main_procedure(); }), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"main", "start screen", "menu 1 0"}));
  EXPECT_EQ(error_code(), kErrNormalEnd);
  EXPECT_EQ(rt().main_entry, menu);
}

}  // namespace
}  // namespace tagset
