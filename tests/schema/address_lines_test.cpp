#include "schema/address_lines.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(AddressLines, SecondLineMovesUpOnlyUnderABlankFirstLine) {
  struct Case {
    std::string first, second;
    bool moved;
    std::string first_after, second_after;
  } cases[] = {
      {"", "Apt 3", true, "Apt 3", ""},
      {"      ", "Apt 3   ", true, "Apt 3   ", ""},
      {"12 Main St", "Apt 3", false, "12 Main St", "Apt 3"},
      {"12 Main St", "", false, "12 Main St", ""},
      {"   ", "    ", false, "   ", "    "},
      {"", "", false, "", ""},
  };
  for (Case c : cases) {
    const std::string was = "[" + c.first + "|" + c.second + "]";
    EXPECT_EQ(move_address_up(c.first, c.second), c.moved) << was;
    EXPECT_EQ(c.first, c.first_after) << was;
    EXPECT_EQ(c.second, c.second_after) << was;
  }
}

}  // namespace
}  // namespace tagset::schema
