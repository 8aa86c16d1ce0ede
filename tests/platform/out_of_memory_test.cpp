// A tool that runs out of memory says so and ends with 1, whatever it was doing.
#include "platform/out_of_memory.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace tagset::platform {
namespace {

TEST(OutOfMemory, TheToolSaysSoAndEndsWithOne) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_guarding_memory("tagdata", [] () -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tagdata: out of memory\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_guarding_memory("tagdata", [] { return 3; }), 3);  // otherwise its own exit code
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tagset::platform
