// A name written in full becomes "Family, Given" as the records keep it.
#include "schema/full_name.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(FullName, TheFamilyNameComesFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"John Smith", "Smith, John"},
      {"John Q.  Smith ", "Smith, John Q."},
      {"Ludwig van Beethoven", "van Beethoven, Ludwig"},
      {"Jos\xC3\xA9 de la Cruz", "de la Cruz, Jos\xC3\xA9"},
      {"John Smith Jr.", "Smith Jr., John"},
      {"Dr. Ann Lee", "Lee, Dr. Ann"},
      {"Smith, John", "Smith, John"},
      {"Cher", "Cher"},
      {"", ""},
  };
  for (const auto& [full, stored] : cases) EXPECT_EQ(family_first(full), stored) << full;
}

}  // namespace
}  // namespace tagset::schema
