#include <gtest/gtest.h>

#include "app/assemble_program.h"
#include "core/program.h"

namespace tagset::app {
namespace {

TEST(Program, TableListsEveryModuleInOrder) {
  Program program;
  build_program(program);
  const char* names[] = {"TAGSET",  "G_OPENFILES", "MENU",       "SEL_CAT",   "CAT_LIST",  "ADDR_T",
                         "ADDR_F",  "CAT_T",       "CAT_F",      "RET_F",     "RET_T",     "SEL_NO",
                         "ONE_TIME", "SEL_NO1",    "PRNT_1TIM",  "PRNT_RET",  "INFO_MNU",  "PRNT_RGSTR",
                         "PRNT_CAT", "RDY_PRN",    "PRNT_LABELS", "NO_RECS",  "BEG_SCN",
                         "START_AT"};
  ASSERT_EQ(program.procedures().size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(program.procedures()[i].name, names[i]);
  EXPECT_EQ(program.by_entry(program.main_entry())->name, "TAGSET");
}

}  // namespace
}  // namespace tagset::app
