// The bytes a declared report leaves in its area.
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

TEST_F(ReportTest, DeclarationBytes) {
  Operand line = b.short_var();
  Operand page = b.short_var();
  Operand device = b.string_var(8, "OUT");
  Operand source = b.string_var(3);
  Operand rpt = rb.report({.line = line, .page = page, .device = device, .page_length = 52});
  Operand sec = rb.section(rpt, "ab\r\n cd\r\n\f").string_field(4, source, 3).byte_field(0, source).short_var(7);
  rb.set_footer(rpt, sec);

  const uint8_t* d = local.descriptor(rpt);
  ASSERT_EQ(descriptor_size(d), 15u);
  EXPECT_EQ(d[0], kReport);
  EXPECT_EQ(get_u16(d + 1), line);
  EXPECT_EQ(get_u16(d + 3), page);
  EXPECT_EQ(get_u16(d + 5), device);
  EXPECT_EQ(d[7], 52);
  EXPECT_EQ(get_u16(d + 8), 0xFFFF);
  EXPECT_EQ(get_u16(d + 10), sec);
  const uint8_t* control = local.at(get_off24(d + 12));
  EXPECT_EQ(std::vector<uint8_t>(control, control + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0}));

  const uint8_t* s = local.descriptor(sec);
  EXPECT_EQ(sec, rpt + 15);
  EXPECT_EQ(s[0], kSection);
  const uint32_t image = get_off24(s + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(local.at(image)), 10), "ab\r\n cd\r\n\f");
  EXPECT_EQ(get_u16(s + 4), rpt);
  EXPECT_EQ(get_u16(s + 6), 2);  // line feeds
  EXPECT_EQ(get_u16(s + 8), 3);  // fields
  EXPECT_EQ(get_u16(s + 10), 10);

  const uint8_t* f = s + 12;  // the fields follow in order, storage inside the image
  EXPECT_EQ(f[0], kSectionString);
  EXPECT_EQ(get_off24(f + 1), image + 4);
  EXPECT_EQ(get_u16(f + 4), source);
  EXPECT_EQ(f[6], 3);
  f += 7;
  EXPECT_EQ(f[0], kSectionByte);
  EXPECT_EQ(get_off24(f + 1), image);
  f += 7;
  EXPECT_EQ(f[0], kShortVar);
  EXPECT_EQ(get_off24(f + 1), image + 7);
  EXPECT_EQ(local.desc.size(), static_cast<size_t>(f + 4 - local.desc.data()));
}

}  // namespace
}  // namespace tagset::testing
