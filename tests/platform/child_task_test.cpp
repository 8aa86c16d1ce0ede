// Work in a process of its own: its output and result come back whole and in order,
// however much it sends; a child that dies, or is stopped, is told as a failure, and
// none of the program's own signal handlers runs in it.
#include "platform/child_task.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace tagset::platform {
namespace {

using State = ChildTask::State;

// Waits for the child to end, gathering its output.
State finish(ChildTask& task, std::string* output) {
  State st = State::kRunning;
  for (int i = 0; st == State::kRunning && i < 1000; ++i)
    st = task.wait(20, [output](std::string_view bytes) {
      output->append(bytes);
      return true;
    });
  return st;
}

TEST(ChildTask, OutputAndResultComeBackWholeAndInOrder) {
  ChildTask task;
  ASSERT_TRUE(task.start([](const ChildTask::Output& out) {
    for (int i = 0; i < 300; ++i)
      if (!out(std::string(1000, static_cast<char>('a' + i % 26)))) return std::string("refused");
    out("");
    return std::string("done\n\0after", 11);
  }));
  EXPECT_EQ(task.state(), State::kRunning);
  std::string output;
  EXPECT_EQ(finish(task, &output), State::kDone);
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += std::string(1000, static_cast<char>('a' + i % 26));
  EXPECT_EQ(output, expected);  // more than a pipe holds: the child waited for it to be taken
  EXPECT_EQ(task.result(), std::string("done\n\0after", 11));
  EXPECT_EQ(task.failure(), "");
}

// The program's handler of a fatal signal (the terminal's gives the screen back) must
// not run in the child, which has no screen to give back.
TEST(ChildTask, AChildThatDiesFailsWithItsSignalAndTheProgramsHandlersDoNotRunInIt) {
  struct sigaction mine {}, old {};
  mine.sa_handler = [](int) { ::_exit(77); };
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(::sigaction(SIGSEGV, &mine, &old), 0);
  ChildTask task;
  ASSERT_TRUE(task.start([](const ChildTask::Output& out) {
    out("before");
    ::raise(SIGSEGV);
    return std::string("never");
  }));
  std::string output;
  EXPECT_EQ(finish(task, &output), State::kFailed);
  ::sigaction(SIGSEGV, &old, nullptr);
  EXPECT_EQ(output, "before");
  EXPECT_EQ(task.failure(), "ended with signal 11 (Segmentation fault)");
  EXPECT_EQ(task.result(), "");
}

TEST(ChildTask, StoppingAChildOrRefusingItsOutputEndsItAtOnce) {
  ChildTask task;
  const auto forever = [](const ChildTask::Output& out) {
    while (out("more")) ::usleep(1000);
    ::pause();
    return std::string();
  };
  ASSERT_TRUE(task.start(forever));
  EXPECT_EQ(task.wait(50, [](std::string_view) { return true; }), State::kRunning);
  const auto t0 = std::chrono::steady_clock::now();
  task.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_EQ(task.state(), State::kFailed);
  EXPECT_EQ(task.failure(), "was stopped");

  ASSERT_TRUE(task.start(forever));
  EXPECT_EQ(task.wait(5000, [](std::string_view) { return false; }), State::kFailed);
  EXPECT_EQ(task.failure(), "had its output refused");
}

}  // namespace
}  // namespace tagset::platform
