// The bytes the ScreenBuilder lays down: the header and entry layouts as stored.
#include "platform/bytes.h"
#include "core/descriptor_format.h"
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
  EXPECT_EQ(h[0], 49);
  EXPECT_EQ(get_u16(h + 1), 0x0040);
  EXPECT_EQ(h[3], 0x4F);
  EXPECT_EQ(h[5], 7);
  EXPECT_EQ(h[6], 50);
  EXPECT_EQ(get_long(get_u16(h + 7)), 10);
  EXPECT_EQ(get_long(get_u16(h + 9)), 16);
  EXPECT_EQ(get_text(get_u16(h + 11)), "CAT_F");
  EXPECT_EQ(h[13], 0xFF);
  EXPECT_EQ(get_u16(h + 14), 6);
  EXPECT_EQ(line, id + 16);  // the entries follow the header

  const uint8_t* t = local.descriptor(line);
  EXPECT_EQ(t[0], 11);
  EXPECT_EQ(get_u16(t + 1) & 0xA0, 0xA0);  // a text, run-length coded
  EXPECT_EQ(t[9], 5);                      // C9 FF CD 22 BB
  const uint8_t* stored = local.data.data() + get_off24(t + 10);
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + 5), (std::vector<uint8_t>{0xC9, 0xFF, 0xCD, 0x22, 0xBB}));
  EXPECT_EQ(get_u16(t + 7), kOmitted);

  const uint8_t* f = local.descriptor(field);
  EXPECT_EQ(f[0], 50);
  EXPECT_EQ(descriptor_size(f), 19u);
  EXPECT_EQ(get_u16(f + 1) & 0xFF00, 0x0100);
  EXPECT_EQ(f[5], 2);
  EXPECT_EQ(f[6], 3);
  EXPECT_EQ(get_text(get_u16(f + 11)), "NAME");
  EXPECT_EQ(get_u16(f + 13), pic);
  EXPECT_EQ(get_long(get_u16(f + 15)), static_cast<int16_t>(0xC000 - 1));
  EXPECT_EQ(get_u16(f + 17), var);

  const uint8_t* m = f + 19;
  EXPECT_EQ(m[0], 51);
  EXPECT_EQ(get_u16(m + 19), 1);
  const uint8_t* it = m + 21;
  EXPECT_EQ(it[0], 10);
  EXPECT_EQ(descriptor_size(it), 23u);
  EXPECT_EQ(get_text(get_u16(it + 17)), "K");
  EXPECT_EQ(it[19], 4);

  const uint8_t* grp = local.descriptor(group);
  EXPECT_EQ(grp[0], 9);
  EXPECT_EQ(grp[7], 4);
  EXPECT_EQ(grp[8], 1);
  EXPECT_EQ(get_u16(grp + 11), index);
  EXPECT_EQ(get_u16(grp + 13), 3);  // the point field is input field 3
  EXPECT_EQ(get_u16(grp + 15), 3);
  const uint8_t* p = local.descriptor(bar);
  EXPECT_EQ(p[0], 53);
  EXPECT_EQ(get_u16(p + 7), group);
  EXPECT_EQ(p[19], 1);
  EXPECT_EQ(p[20], 20);
}

}  // namespace
}  // namespace tagset::screen::testing
