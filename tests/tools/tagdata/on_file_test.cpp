// The import's check of a row against the records on file, with another station
// adding the row's person, in the other form of the name, between the lookup and the
// import's transaction: the check under the lock finds them, looking again only under
// the form whose records changed.
#include <gtest/gtest.h>

#include "schema/people_on_file.h"
#include "schema/same_person.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"
#include "tools/tagdata/on_file.h"

namespace tagset::tagdata::testing {
namespace {

using files::testing::Station;

void fill_person(Station& s, const std::string& name, const std::string& address) {
  s.set_person(name, address);
  s.set(s.names.city, "Springfield");
  s.set(s.names.state, "IL");
  s.set(s.names.zip, "62701");
}

TEST_F(TagdataTest, APersonAnotherStationAddsBeforeTheTransactionIsFoundUnderTheLock) {
  import_ok("names", "name,address,city,state,zip\n\"Doe, Jane\",4 Oak Ave,Springfield,IL,62701\n");
  Station a, b;
  ASSERT_EQ(a.run([&] { files::SHARE(a.names.file); }), 0);
  ASSERT_EQ(b.run([&] { files::SHARE(b.names.file); }), 0);
  // Row 0, "Pat Person", looked up by its name and by "Person, Pat".
  const std::vector<std::string> forms = schema::name_forms("Pat Person");
  ASSERT_EQ(forms, (std::vector<std::string>{"Pat Person", "Person, Pat"}));
  schema::PersonKey key;
  a.run([&] {
    fill_person(a, "Pat Person", "7 Elm St");
    std::vector<std::string> storage;
    key = schema::person_key(schema::person_in_buffer(a.names, storage));
  });
  OnFileCheck check(
      {a.names.file, a.names.record, a.names.name_key}, 1, {0, 0},
      [&](size_t j) { fill_person(a, forms[j], "7 Elm St"); },
      [&](size_t, const uint8_t* data) {
        return schema::likeness(key, schema::person_key(schema::person_in_record(a.names, data))) ==
               schema::Likeness::kSame;
      });
  ASSERT_EQ(a.run([&] { EXPECT_EQ(check.look_up(), 0); }), 0);
  EXPECT_FALSE(check.on_file(0));
  EXPECT_EQ(check.person_on_file(0), 0u);

  fill_person(b, "Person, Pat", "7 Elm Street");
  ASSERT_EQ(b.run([&] { files::ADD(b.names.file); }), 0);
  int32_t added = 0;
  b.run([&] { added = files::POINTER(b.names.file); });

  a.run([&] {
    files::START_TRANSACTION(a.names.file);
    EXPECT_EQ(check.confirm(), 0);
    files::ROLLBACK(a.names.file);
  });
  EXPECT_EQ(check.looked_again(), 1u) << "only the form that another station added a record under";
  EXPECT_FALSE(check.on_file(0));
  EXPECT_EQ(check.person_on_file(0), static_cast<uint32_t>(added));

  // The row as it stands on file wins: it is there already, not another person.
  fill_person(b, "Pat Person", "7 Elm St");
  ASSERT_EQ(b.run([&] { files::ADD(b.names.file); }), 0);
  a.run([&] {
    files::START_TRANSACTION(a.names.file);
    EXPECT_EQ(check.confirm(), 0);
    files::ROLLBACK(a.names.file);
  });
  EXPECT_EQ(check.looked_again(), 1u);
  EXPECT_TRUE(check.on_file(0));
  EXPECT_EQ(check.person_on_file(0), 0u);
}

}  // namespace
}  // namespace tagset::tagdata::testing
