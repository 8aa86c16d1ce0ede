#include "format/error_table.h"

#include <gtest/gtest.h>

namespace tagset {
namespace {

TEST(ErrorTable, MessagesByCode) {
  struct {
    uint16_t code;
    const char* text;
  } cases[] = {{0, ""},
               {1, "INVALID FUNCTION NUMBER"},
               {5, "ACCESS DENIED"},
               {18, "NO MORE FILES"},
               {27, "DATA FILE DOES NOT MATCH PROGRAM"},
               {28, ""},
               {29, "RETURN LOCATION WOULD BE OVERLAID"},
               {35, "RECORD NOT FOUND"},
               {40, "CREATES DUPLICATE KEY"},
               {52, " HAS COMPILE ERRORS"},
               {64, "SHARING VIOLATION"},
               {69, "NORMAL END OF PROGRAM"},
               {72, "RUN TIME HALT"},
               {73, "UNKNOWN ERROR"},
               {1000, "UNKNOWN ERROR"},
               {65535, "UNKNOWN ERROR"}};
  for (const auto& c : cases) EXPECT_EQ(error_message(c.code), c.text) << c.code;
  for (uint16_t code = 1; code <= 72; ++code) {
    if (code != 28) {
      EXPECT_FALSE(error_message(code).empty()) << code;
    }
  }
}

}  // namespace
}  // namespace tagset
