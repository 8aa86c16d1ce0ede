#include "app_fixture.h"

namespace tagset::app::testing {
namespace {

TEST_F(AppFixture, NineteenArgumentsEndBeforeTheTerminalIsTouched) {
  std::vector<std::string> args(19, "A");
  EXPECT_EQ(run(args), 255);
  EXPECT_EQ(term.presents(), 0);
}

}  // namespace
}  // namespace tagset::app::testing
