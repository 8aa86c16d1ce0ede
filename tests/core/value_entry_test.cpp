// Screen entries as values: read through the text they show, written through the
// screen layer's hook with the source value.
#include <gtest/gtest.h>

#include "core/value.h"
#include "tests/core/value_fixture.h"

namespace tagset {
namespace {

using testing::long_val;
using testing::short_val;
using testing::string_val;
using testing::text_val;
using testing::Val;

std::string g_shown;
std::vector<std::pair<Type, std::string>> g_written;  // source type and text, per write

class EntryValues : public ::testing::Test {
 protected:
  void SetUp() override {
    g_written.clear();
    set_entry_access({[](const Ref&) { return g_shown; },
                      [](const Ref&, const Ref& source) { g_written.emplace_back(source.type, as_text(source)); }});
    entry.type = Type::kEntry;
    entry.size = 6;
  }
  void TearDown() override { set_entry_access({}); }
  Ref entry;
};

TEST_F(EntryValues, ReadAsTheTextShown) {
  g_shown = "  42  ";
  EXPECT_EQ(as_text(entry), "  42  ");
  EXPECT_EQ(as_long(entry), 42);
  EXPECT_EQ(compare(entry, text_val("  42")), 0);   // string against string
  EXPECT_EQ(compare(entry, short_val(100)), -1);    // string against number: as reals
  EXPECT_TRUE(is_true(entry));
  Val s = short_val(0);
  assign(entry, s);
  EXPECT_EQ(s.i16(), 42);
  Val t = string_val(3);
  assign(entry, t);
  EXPECT_EQ(t.text(), "  4");
}

TEST_F(EntryValues, WrittenThroughTheHookWithTheSource) {
  assign(long_val(-7), entry);
  store_text(entry, "abc");
  store_real(entry, 2.5);
  clear(entry);
  g_shown = "10";
  add(short_val(5), entry);  // read back, added as reals, written as a real
  ASSERT_EQ(g_written.size(), 5u);
  EXPECT_EQ(g_written[0], std::make_pair(Type::kLong, std::string("-7")));
  EXPECT_EQ(g_written[1], std::make_pair(Type::kString, std::string("abc")));
  EXPECT_EQ(g_written[2], std::make_pair(Type::kReal, std::string("2.5")));
  EXPECT_EQ(g_written[3], std::make_pair(Type::kString, std::string(6, ' ')));
  EXPECT_EQ(g_written[4], std::make_pair(Type::kReal, std::string("15")));
}

TEST_F(EntryValues, WithoutHooksReadBlankAndIgnoreWrites) {
  set_entry_access({});
  EXPECT_EQ(as_text(entry), std::string(6, ' '));
  EXPECT_EQ(as_long(entry), 0);
  assign(long_val(1), entry);  // nothing to call: no effect, no crash
  EXPECT_TRUE(g_written.empty());
}

}  // namespace
}  // namespace tagset
