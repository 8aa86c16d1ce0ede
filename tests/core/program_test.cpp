#include <gtest/gtest.h>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "program_fixture.h"

namespace tagset {
namespace {

using testing::ProgramFixture;

TEST(ProcedureTable, GlobalAreaStartsWithHeaderModulesAndEntries) {
  ProgramFixture f;
  f.pb.module("TAGSET.PRO");
  Operand main = f.pb.procedure("TAGSET", [] {});
  Operand open = f.pb.procedure("G_OPENFILES", [] {});
  f.pb.module("TAGSET01.PRO");
  Operand menu = f.pb.procedure("MENU", [] {}, [](ProcedureBuilder& b) { b.value_param(b.short_var()); }, 1);
  f.pb.globals().string_var(10);
  f.pb.build();

  const Area& g = f.program.global();
  ASSERT_EQ(g.desc[0], kProgramHeader);
  EXPECT_EQ(get_u16(&g.desc[1]), main);
  // Header (5), module (8), two entries (8 each), module, entry, then the globals.
  EXPECT_EQ(g.desc[5], kModule);
  EXPECT_EQ(g.desc[6], 2);  // procedures in TAGSET.PRO
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g.data[get_off24(&g.desc[8])]), 17),
            std::string("TAGSET.PRO\0\0\0\0\0\0\0", 17));
  EXPECT_EQ(main, global_id(13));
  EXPECT_EQ(open, global_id(21));
  EXPECT_EQ(g.desc[29], kModule);
  EXPECT_EQ(menu, global_id(37));
  EXPECT_EQ(g.desc[45], kStringVar);

  const uint8_t* entry = &g.desc[menu - kGlobalBase];
  EXPECT_EQ(entry[0], kProcedureEntry);
  EXPECT_EQ(get_u16(entry + 1), 0xFFFF);
  EXPECT_EQ(get_u16(entry + 6), global_id(29));
  const uint8_t* record = &g.data[get_off24(entry + 3)];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 20), std::string("MENU\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
  EXPECT_EQ(get_u16(record + 20), 2);  // third C++ function
  EXPECT_EQ(std::vector<uint8_t>(record + 22, record + 32), std::vector<uint8_t>(10, 0));

  // MENU's own area: procedure header with one parameter, then that parameter.
  const Area& a = *f.program.by_entry(menu)->area;
  EXPECT_EQ(a.desc[0], kProcedureHeader);
  EXPECT_EQ(get_u16(&a.desc[1]), menu);
  EXPECT_EQ(a.desc[3], 1);
  EXPECT_EQ(get_u16(&a.desc[7]), 9);
  EXPECT_EQ(a.desc[9], kShortVar);
  EXPECT_EQ(get_off24(&f.program.by_entry(main)->area->desc[4]), kNoOffset24);
}

}  // namespace
}  // namespace tagset
