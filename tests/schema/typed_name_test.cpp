#include "schema/typed_name.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(TypedName, GetsABlankAfterItsComma) {
  EXPECT_EQ(normalised_name("Smith,John", 30), "Smith, John");
  EXPECT_EQ(normalised_name("Smith, John", 30), "Smith, John");
  EXPECT_EQ(normalised_name("Acme", 30), "Acme");
  EXPECT_EQ(normalised_name("Abcdefghijklmnopqrstuvwxyz,abc", 30), "Abcdefghijklmnopqrstuvwxyz, ab");
  EXPECT_EQ(normalised_name("Smith,", 30), "Smith,");
}

}  // namespace
}  // namespace tagset::schema
