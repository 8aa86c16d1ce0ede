#include <gtest/gtest.h>

#include "core/memory_table.h"
#include "program_fixture.h"

namespace tagset {
namespace {

struct PageTable : ::testing::Test, testing::ProgramFixture {
  Operand name = kOmitted, pos = kOmitted, page = kOmitted;
  void SetUp() override {
    TableBuilder t(pb.globals());
    name = t.string_field(6);
    pos = t.long_field();
    page = t.end();
    start();
  }
  void add(const char* n, int p, bool at_start = false) {
    put(name, n);
    put(pos, p);
    table_add(page, at_start);
  }
  std::string row(int n) {
    table_get(page, n);
    return error_code() ? "error " + std::to_string(error_code()) : get_text(name) + std::to_string(get_long(pos));
  }
};

TEST_F(PageTable, RowsKeepTheirOrderAndLayout) {
  add("BROWN", 2);
  add("SMITH", 3);
  add("ADAMS", 1, true);
  EXPECT_EQ(table_count(page), 3);
  EXPECT_EQ(row(1), "ADAMS 1");
  EXPECT_EQ(row(3), "SMITH 3");
  const uint8_t* d = rt().descriptor(page);
  EXPECT_EQ(d[0], 43);
  EXPECT_EQ(d[4] | d[5] << 8, 10);  // row length
  EXPECT_EQ(d[6] | d[7] << 8, 2);   // row fields
  EXPECT_EQ(rt().descriptor(name)[0], 35);
  EXPECT_EQ(rt().descriptor(pos)[0], 32);
}

TEST_F(PageTable, GetOutsideTheRowsChangesNothingAndDeleteThenFindsNoRow) {
  add("BROWN", 2);
  add("SMITH", 3);
  EXPECT_EQ(row(1), "BROWN 2");
  for (int n : {0, 3, -1}) {
    SCOPED_TRACE(n);
    table_get(page, n);
    EXPECT_EQ(error_code(), kErrEntryNotFound);
    EXPECT_EQ(get_text(name), "BROWN ");
    table_delete(page);
    EXPECT_EQ(error_code(), kErrEntryNotAvailable);
    EXPECT_EQ(table_count(page), 2);
  }
}

TEST_F(PageTable, DeleteRemovesTheRowLastGot) {
  add("A", 1);
  add("B", 2);
  add("C", 3);
  table_get(page, 2);
  add("Z", 0, true);  // the row got moves down to 3 with it
  table_delete(page);
  EXPECT_EQ(error_code(), kErrNone);
  EXPECT_EQ(row(1) + row(2) + row(3), "Z     0A     1C     3");
  table_delete(page);  // deletes row 3, got just now
  table_delete(page);  // nothing got since
  EXPECT_EQ(error_code(), kErrEntryNotAvailable);
  EXPECT_EQ(table_count(page), 2);
  table_free(page);
  EXPECT_EQ(table_count(page), 0);
  EXPECT_EQ(row(1), "error 30");
}

}  // namespace
}  // namespace tagset
