// Which records on file are the same as a row, found through the name key: among
// the records that share its name (the key ignores case) only those the rule finds
// the same; a row with a blank name, which the key leaves out, by a walk of the file.
#include <gtest/gtest.h>

#include <cstring>

#include "core/runtime.h"
#include "schema/records_on_file.h"
#include "files/statements.h"
#include "tests/files/fixture.h"

namespace tagset::schema {
namespace {

using files::testing::FilesTest;
using files::testing::Station;

class RecordsOnFile : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    s = &shared_station();
    add("Smith, Ann", "Ames");    // 1
    add("SMITH, ANN", "Ames");    // 2: the same key value, other bytes
    add("Smith, Ann", "Boston");  // 3
    add("Smith, Ann", "Ames");    // 4: the same as 1
    add("", "Ames");              // 5: no name, so no entry in the key
    add("Jones, Bo", "Ames");     // 6
  }
  void add(const std::string& name, const std::string& city) {
    row(name, city);
    ASSERT_EQ(s->run([&] { files::ADD(s->names.file); }), 0) << name;
  }
  // The row: a person as add() stores one.
  void row(const std::string& name, const std::string& city) {
    s->set(s->names.record, "");
    std::memset(s->at(s->names.phone), 0, 6);
    for (Operand c : s->names.cat) s->set(c, int16_t{0});
    s->set(s->names.name, name);
    s->set(s->names.city, city);
  }
  std::vector<uint32_t> matching() {
    std::vector<uint32_t> out;
    s->run([&] { out = records_matching({s->names.file, s->names.record, s->names.name_key}, same_bytes); });
    return out;
  }
  Station* s = nullptr;
};

TEST_F(RecordsOnFile, AreTheRecordsTheRuleFindsTheSameAmongThoseSharingTheName) {
  struct Case {
    const char* name;
    const char* city;
    std::vector<uint32_t> want;
  } cases[] = {
      {"Smith, Ann", "Ames", {1, 4}},
      {"SMITH, ANN", "Ames", {2}},
      {"Smith, Ann", "Boston", {3}},
      {"smith, ann", "Ames", {}},  // shares the key value with 1 to 4, the same as none
      {"Smith, Ann", "Salem", {}},
      {"Brown, Al", "Ames", {}},   // no entry of that value at all
      {"", "Ames", {5}},           // found by the walk
      {"", "Boston", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.city);
    row(c.name, c.city);
    EXPECT_EQ(matching(), c.want);
    EXPECT_EQ(s->text(s->names.name), c.name);  // the row is still in the buffer
    EXPECT_EQ(s->text(s->names.city), c.city);
  }
  // A rule of its own: the same name whatever the case, and the same city.
  row("smith, ann", "Ames");
  std::vector<uint32_t> folded;
  const Operand city = s->names.city;
  s->run([&] {
    const Ref c = rt().resolve(city, Access::kRead);
    const Ref r = rt().resolve(s->names.record, Access::kRead);
    const size_t at = static_cast<size_t>(c.data - r.data);
    folded = records_matching({s->names.file, s->names.record, s->names.name_key},
                              [&](std::string_view row_bytes, const uint8_t* on_file) {
                                return std::memcmp(row_bytes.data() + at, on_file + at, c.size) == 0;
                              });
  });
  EXPECT_EQ(folded, (std::vector<uint32_t>{1, 2, 4}));
}

}  // namespace
}  // namespace tagset::schema
