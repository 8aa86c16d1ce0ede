// The bytes the ScreenBuilder lays down: the header and entry layouts as the screen
// statements read them.
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "screen/screen_format.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

TEST_F(ScreenTest, BuilderWritesTheStoredLayouts) {
  const Operand var = b.string_var(5), index = b.byte_var(1), pic = picture(string_picture(5));
  ScreenBuilder s(b);
  s.window(7, 50).at(10, 16).colour(0x4F).help("CAT_F");
  const Operand line = s.text(1, 1, "\xC9" + std::string(34, '\xCD') + "\xBB");
  const Operand field = s.entry(2, 3, var, pic, {.flags = kOptRequired, .help = "NAME", .back_ref = 0xC000 - 1});
  s.menu(var).item(4, 5, " OK ", {.key = 'K'});
  const Operand group = s.repeat(4, 1, 1, 0, index);
  const Operand bar = s.point(5, 2, 1, 20, index);
  s.end_repeat();
  const Operand id = s.end();

  const uint8_t* h = local.descriptor(id);
  EXPECT_EQ(h[0], kScreenHeader);
  EXPECT_EQ(get_u16(h + kHdrFlags), kScrStandard);
  EXPECT_EQ(h[kHdrColour], 0x4F);
  EXPECT_EQ(h[kHdrHeight], 7);
  EXPECT_EQ(h[kHdrWidth], 50);
  EXPECT_EQ(get_long(get_u16(h + kHdrRow)), 10);
  EXPECT_EQ(get_long(get_u16(h + kHdrCol)), 16);
  EXPECT_EQ(get_text(get_u16(h + kHdrHelp)), "CAT_F");
  EXPECT_EQ(h[kHdrBorder], 0xFF);  // unchanged
  EXPECT_EQ(get_u16(h + kHdrCount), 6);
  EXPECT_EQ(line, id + kHeaderSize);  // the entries follow the header

  const uint8_t* t = local.descriptor(line);
  EXPECT_EQ(t[0], kTextEntry);
  EXPECT_EQ(get_u16(t + kEntFlags) & (kFlagText | kFlagRle), kFlagText | kFlagRle);
  EXPECT_EQ(t[kTextLength], 5);  // C9 FF CD 22 BB
  const uint8_t* stored = local.data.data() + get_off24(t + kTextOffset);
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + 5), (std::vector<uint8_t>{0xC9, 0xFF, 0xCD, 0x22, 0xBB}));
  EXPECT_EQ(get_u16(t + kEntGroup), kOmitted);

  const uint8_t* f = local.descriptor(field);
  EXPECT_EQ(f[0], kEntryField);
  EXPECT_EQ(get_u16(f + kEntFlags) & 0xFF00, kOptRequired);
  EXPECT_EQ(f[kEntRow], 2);
  EXPECT_EQ(f[kEntCol], 3);
  EXPECT_EQ(get_text(get_u16(f + kEntHelp)), "NAME");
  EXPECT_EQ(get_u16(f + kFldPicture), pic);
  EXPECT_EQ(get_long(get_u16(f + kFldBack)), static_cast<int16_t>(0xC000 - 1));
  EXPECT_EQ(get_u16(f + kFldVar), var);

  const uint8_t* m = f + descriptor_size(f);
  EXPECT_EQ(m[0], kMenuField);
  EXPECT_EQ(get_u16(m + kFldItems), 1);
  const uint8_t* it = m + descriptor_size(m);  // the items follow their menu field
  EXPECT_EQ(it[0], kMenuItem);
  EXPECT_EQ(get_text(get_u16(it + kItemKey)), "K");
  EXPECT_EQ(it[kItemLength], 4);

  const uint8_t* grp = local.descriptor(group);
  EXPECT_EQ(grp[0], kRepeatGroup);
  EXPECT_EQ(grp[kGrpRows], 4);
  EXPECT_EQ(grp[kGrpCols], 1);
  EXPECT_EQ(get_u16(grp + kGrpIndex), index);
  EXPECT_EQ(get_u16(grp + kGrpFirst), 3);  // the point field is input field 3
  EXPECT_EQ(get_u16(grp + kGrpLast), 3);
  const uint8_t* p = local.descriptor(bar);
  EXPECT_EQ(p[0], kPointField);
  EXPECT_EQ(get_u16(p + kEntGroup), group);
  EXPECT_EQ(p[kPtHeight], 1);
  EXPECT_EQ(p[kPtWidth], 20);
}

}  // namespace
}  // namespace tagset::screen::testing
