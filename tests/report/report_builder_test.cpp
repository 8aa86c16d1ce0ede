// The bytes a declared report leaves in its area, as the report statements read them.
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "report/report_format.h"
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

using report::ReportView;
using report::SectionView;

TEST_F(ReportTest, DeclarationBytes) {
  Operand line = b.short_var();
  Operand page = b.short_var();
  Operand device = b.string_var(8, "OUT");
  Operand source = b.string_var(3);
  Operand rpt = rb.report({.line = line, .page = page, .device = device, .page_length = 52});
  Operand sec = rb.section(rpt, "ab\r\n cd\r\n\f").string_field(4, source, 3).byte_field(0, source).short_var(7);
  rb.set_footer(rpt, sec);

  const ReportView rv{local.descriptor(rpt), &local};
  ASSERT_EQ(descriptor_size(rv.d), report::kReportSize);
  EXPECT_EQ(rv.d[0], kReport);
  EXPECT_EQ(rv.line_var(), line);
  EXPECT_EQ(rv.page_var(), page);
  EXPECT_EQ(rv.device(), device);
  EXPECT_EQ(rv.page_length(), 52);
  EXPECT_EQ(rv.header(), kOmitted);
  EXPECT_EQ(rv.footer(), sec);
  EXPECT_EQ(std::vector<uint8_t>(rv.control(), rv.control() + report::kControlBlockSize),
            (std::vector<uint8_t>{0xFF, 0xFF, 0, 0}));  // closed, no body lines yet
  EXPECT_FALSE(rv.is_open());

  const SectionView sv{local.descriptor(sec), &local};
  EXPECT_EQ(sec, rpt + report::kReportSize);
  EXPECT_EQ(sv.d[0], kSection);
  const uint8_t* image = sv.image();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 10), "ab\r\n cd\r\n\f");
  EXPECT_EQ(sv.report(), rpt);
  EXPECT_EQ(sv.lines(), 2);  // line feeds
  EXPECT_EQ(sv.field_count(), 3);
  EXPECT_EQ(sv.image_length(), 10);

  const uint8_t* f = sv.first_field();  // the fields follow in order, storage inside the image
  EXPECT_EQ(f[0], kSectionString);
  EXPECT_EQ(local.at(get_off24(f + 1)), image + 4);
  EXPECT_EQ(get_u16(f + 4), source);
  EXPECT_EQ(f[6], 3);
  f += descriptor_size(f);
  EXPECT_EQ(f[0], kSectionByte);
  EXPECT_EQ(local.at(get_off24(f + 1)), image);
  f += descriptor_size(f);
  EXPECT_EQ(f[0], kShortVar);
  EXPECT_EQ(local.at(get_off24(f + 1)), image + 7);
  EXPECT_EQ(local.desc.size(), static_cast<size_t>(f + descriptor_size(f) - local.desc.data()));
}

}  // namespace
}  // namespace tagset::testing
