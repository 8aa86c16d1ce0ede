// An import leaves out the people who are on file already, or in an earlier row,
// naming the record or line each matches; --allow-duplicates adds them all the same.
#include <gtest/gtest.h>

#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

constexpr const char* kMore =
    "name,address,city,state,zip,Categories\n"
    "\"SMITH, JOHN\",12 Elm Street,Springfield,IL,62701-1234,Golf\n"  // John Smith on file, in another form
    "\"Smith, Jon\",12 Elm St,Springfield,IL,62701,\n"                // possibly him: added
    "\"Roe, Rick\",1 Pine Rd,Dayton,OH,45402,Chess\n"
    "Rick Roe,1 Pine Road,Dayton,OH,45402,\n"                        // the row before
    "\"Smith, John\",12 Elm St,Springfield,IL,62701,Friends\n";      // the record itself: quietly there

class ImportDuplicates : public TagdataTest {
 protected:
  void SetUp() override {
    TagdataTest::SetUp();
    import_ok("categories", "number,name\n1,Friends\n");
    import_ok("names",
              "name,address,city,state,zip,cat1\n\"Smith, John\",12 Elm St,Springfield,IL,62701,1\n"
              "\"Doe, Jane\",4 Oak Ave,Dayton,OH,45402,1\n");
    write("more.csv", kMore);
  }
};

TEST_F(ImportDuplicates, PeopleOnFileOrInAnEarlierRowAreListedWithWhomTheyMatchAndLeftOut) {
  const Outcome r = tool({"import", "names", "more.csv", "--create-categories"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err,
            "more.csv:2: row: the same person as record 1: Smith, John | 12 Elm St | Springfield, IL 62701 | 1 "
            "FRIENDS; not added (--allow-duplicates adds it)\n"
            "more.csv:5: row: the same person as line 4: Roe, Rick; not added (--allow-duplicates adds it)\n");
  EXPECT_EQ(r.out,
            "tagdata: category 2 CHESS added to CATEGORY.DAT\n"
            "tagdata: 2 records added to NAMES.DAT (1 row is in the file already, as they stand: not added again) "
            "(2 rows are people on file already or in an earlier row: not added, listed above)\n");
  EXPECT_EQ(exported("categories"), "number,name\r\n1,FRIENDS\r\n2,CHESS\r\n") << "no GOLF for a row left out";
  EXPECT_EQ(exported("names"),
            "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
            "\"Doe, Jane\",4 Oak Ave,,Dayton,OH,45402,,1,,,,,\r\n"
            "\"Roe, Rick\",1 Pine Rd,,Dayton,OH,45402,,2,,,,,\r\n"
            "\"Smith, John\",12 Elm St,,Springfield,IL,62701,,1,,,,,\r\n"
            "\"Smith, Jon\",12 Elm St,,Springfield,IL,62701,,,,,,,\r\n");
  EXPECT_EQ(tool({"check"}).rc, 0);
}

TEST_F(ImportDuplicates, AllowDuplicatesAddsThemAllTheSame) {
  const Outcome r = tool({"import", "names", "more.csv", "--create-categories", "--allow-duplicates"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "tagdata: category 2 GOLF added to CATEGORY.DAT\ntagdata: category 3 CHESS added to CATEGORY.DAT\n"
            "tagdata: 4 records added to NAMES.DAT (1 row is in the file already, as they stand: not added again)\n");
}

// Into a folder with no names yet: the rows are still checked against each other.
TEST_F(ImportDuplicates, AFirstImportLeavesOutARowThatRepeatsAnEarlierOne) {
  std::filesystem::remove("NAMES.DAT");
  std::filesystem::remove("NAMES.K01");
  std::filesystem::remove("NAMES.JNL");
  const Outcome r = tool({"import", "names", "more.csv", "--create-categories"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err,
            "more.csv:5: row: the same person as line 4: Roe, Rick; not added (--allow-duplicates adds it)\n"
            "more.csv:6: row: the same person as line 2: SMITH, JOHN; not added (--allow-duplicates adds it)\n");
  EXPECT_EQ(r.out.substr(r.out.rfind("tagdata: ")),
            "tagdata: 3 records added to NAMES.DAT (2 rows are people on file already or in an earlier row: not "
            "added, listed above)\n");
}

}  // namespace
}  // namespace tagset::tagdata::testing
