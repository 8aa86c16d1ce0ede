#include "schema/people_on_file.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/mem_files.h"
#include "tests/files/fixture.h"

namespace tagset::schema {
namespace {

// NAMES on the in-memory file system, with people added through ADD.
class PeopleOnFile : public ::testing::Test {
 protected:
  PeopleOnFile() { EXPECT_EQ(station_.run([this] { files::CREATE(names.file); }), kErrNone); }

  // Adds a person; returns the record's position.
  int32_t add(const char* name, const char* address, const char* zip = "62701", const char* address1 = "") {
    RuntimeScope s(station_.rt());
    clear(names.record);
    put(names.name, name);
    put(names.address, address);
    put(names.address1, address1);
    put(names.city, "Springfield");
    put(names.state, "IL");
    put(names.zip, zip);
    files::ADD(names.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
    return files::POINTER(names.file);
  }
  // "name / address (same|possible)" for each person found like this one.
  std::vector<std::string> like(const char* name, const char* address, int32_t except = 0) {
    RuntimeScope s(station_.rt());
    clear(names.record);
    put(names.name, "IN THE BUFFER");
    const std::string before = get_text(names.record);
    std::vector<std::string> out;
    for (const OnFile& f : people_like(names, {name, address, "", "Springfield", "IL", "62701"}, except))
      out.push_back(f.name + " / " + f.address + (f.likeness == Likeness::kSame ? " (same)" : " (possible)"));
    EXPECT_EQ(get_text(names.record), before) << "the record buffer is left as it was";
    return out;
  }

  platform::MemFileSystem files_;
  files::testing::Station station_{false, &files_};
  NamesFile& names = station_.names;
};

// Found through the name key whichever way round the name is stored, the same ones
// first; the person's own record, other people at the address and the same name
// elsewhere are not.
TEST_F(PeopleOnFile, FindsTheSameAndThePossibleWhicheverWayTheNameIsStored) {
  add("Adams, Ann", "12 Elm St");
  const int32_t own = add("Smith, John", "12 Elm St");
  add("SMITH, JOHN", "12 Elm Street");
  add("John Smith", "12 ELM ST.");
  add("Smith, Jon", "12 Elm St");
  add("J. Smith", "12 Elm St");
  add("Smith, Anne", "12 Elm St");
  add("Smith, John", "14 Elm St");
  add("Smith, John", "12 Elm St", "62702");
  add("Jones, John", "12 Elm St");
  EXPECT_EQ(like("Smith, John", "12 Elm St", own),
            (std::vector<std::string>{"John Smith / 12 ELM ST. (same)", "SMITH, JOHN / 12 Elm Street (same)",
                                      "J. Smith / 12 Elm St (possible)", "Smith, Jon / 12 Elm St (possible)"}));
  EXPECT_EQ(like("Smith, John", "12 Elm St").size(), 5u) << "without an exception the own record counts too";
  EXPECT_EQ(like("Doe, Jane", "12 Elm St"), std::vector<std::string>{});
  EXPECT_EQ(like("Smith, John", ""), std::vector<std::string>{}) << "no street: never the same";
}

}  // namespace
}  // namespace tagset::schema
