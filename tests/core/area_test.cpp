#include <gtest/gtest.h>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/runtime.h"

namespace tagset {
namespace {

TEST(AreaBuilder, VariablesGetStorageAndIds) {
  Area global{"GLOBAL", true, {}, {}};
  Area local{"P", false, {}, {}};
  AreaBuilder g(global), l(local);
  Operand gs = g.string_var(5, "ab");
  Operand ls = l.short_var(-3);
  Operand grp = l.begin_group();
  l.string_var(3);
  l.short_var();
  l.end_group(grp);

  EXPECT_TRUE(is_global(gs));
  EXPECT_FALSE(is_global(ls));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(global.data.data()), 5), "ab   ");
  const uint8_t* gd = local.descriptor(grp);
  EXPECT_EQ(gd[0], kGroup);
  EXPECT_EQ(get_u16(gd + 4), 5);  // 3 + 2 bytes
  EXPECT_EQ(get_u16(gd + 6), 2);

  Runtime r(platform::Platform{});
  RuntimeScope scope(r);
  r.global_area = &global;
  r.local_area = &local;
  Ref s = r.resolve(gs, Access::kWrite);
  EXPECT_EQ(s.type, Type::kString);
  EXPECT_EQ(s.size, 5);
  Ref n = r.resolve(ls, Access::kRead);
  EXPECT_EQ(n.type, Type::kShort);
  EXPECT_EQ(get_i16(n.data), -3);
  Ref gr = r.resolve(grp, Access::kRead);
  EXPECT_EQ(gr.type, Type::kGroup);
  EXPECT_EQ(gr.size, 5);
}

TEST(Intermediates, AreConsumedWhenResolved) {
  Runtime r(platform::Platform{});
  RuntimeScope scope(r);
  Operand id = r.push_string("hello");
  EXPECT_EQ(r.string_depth(), 1u);
  Ref s = r.resolve(id, Access::kRead);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.data), s.size), "hello");
  EXPECT_EQ(r.string_depth(), 0u);
}

}  // namespace
}  // namespace tagset
