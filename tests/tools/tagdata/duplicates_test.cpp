// tagdata duplicates lists the groups the rule of the same person finds; tagdata merge
// makes two records of a group one, in one transaction.
#include <gtest/gtest.h>

#include "tests/files/fixture.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

using files::testing::Station;

class Duplicates : public TagdataTest {
 protected:
  void SetUp() override {
    TagdataTest::SetUp();
    import_ok("categories", "number,name\n1,Friends\n2,Family\n3,Club\n4,Work\n5,Choir\n6,Chess\n7,Golf\n");
    write("in.csv",
              "name,address,address1,city,state,zip,cat1,cat2,cat3\n"
              "\"Smith, John\",12 Elm St,,Springfield,IL,62701,1,,\n"          // 1
              "\"SMITH, JOHN\",12 Elm Street,,Springfield,IL,62701-1234,3,,\n"  // 2
              "\"Smith, Jon\",12 Elm St,,Springfield,IL,62701,1,2,\n"           // 3
              "\"Smith, Anne\",12 Elm St,,Springfield,IL,62701,1,,\n"           // 4: the household
              "\"Doe, Jane\",4 Oak Ave,Apt 3,Dayton,OH,45402,4,5,6\n"           // 5
              "\"Doe, Jane\",4 Oak Avenue,#3,Dayton,OH,45402,1,7,2\n"           // 6
              "\"Doe, Jane\",4 Oak Ave,Apt 4,Dayton,OH,45402,1,,\n"             // 7: another flat
              "\"Roe, Rick\",,,Dayton,OH,45402,1,,\n"                           // 8: no street
              "\"Roe, Rick\",,,Dayton,OH,45402,1,,\n"                            // 9
              "\"Doe, Jane\",4 Oak Ave Apt 3,,Dayton,OH,45402,3,1,\n");          // 10
    const Outcome r = tool({"import", "names", "in.csv", "--allow-duplicates"});
    ASSERT_EQ(r.rc, 0) << r.err;
  }
};

TEST_F(Duplicates, ListsEachGroupWithItsRecordsNamesAddressesAndCategories) {
  const Outcome r = tool({"duplicates"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "possible: 3 records at 12 ELM ST | 62701\n"
            "  record 1: Smith, John | 12 Elm St | Springfield, IL 62701 | 1 FRIENDS\n"
            "  record 2: SMITH, JOHN | 12 Elm Street | Springfield, IL 62701-1234 | 3 CLUB\n"
            "  record 3: Smith, Jon | 12 Elm St | Springfield, IL 62701 | 1 FRIENDS, 2 FAMILY\n"
            "exact: 3 records at 4 OAK AVE # 3 | 45402\n"
            "  record 5: Doe, Jane | 4 Oak Ave, Apt 3 | Dayton, OH 45402 | 4 WORK, 5 CHOIR, 6 CHESS\n"
            "  record 6: Doe, Jane | 4 Oak Avenue, #3 | Dayton, OH 45402 | 1 FRIENDS, 7 GOLF, 2 FAMILY\n"
            "  record 10: Doe, Jane | 4 Oak Ave Apt 3 | Dayton, OH 45402 | 3 CLUB, 1 FRIENDS\n"
            "tagdata: 2 groups (1 exact, 1 possible) of 6 records among 10 people; tagdata merge KEEP DROP makes "
            "two records one\n");
  EXPECT_EQ(r.err, "");
}

// The categories of both, the kept record's first; beyond six the rest are named.
TEST_F(Duplicates, MergeKeepsOneRecordWithTheCategoriesOfBothAndDeletesTheOther) {
  Outcome r = tool({"merge", "1", "3"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "tagdata: record 1 kept: Smith, John | 12 Elm St | Springfield, IL 62701 | 1 FRIENDS, 2 FAMILY\n"
            "tagdata: record 3 deleted: Smith, Jon | 12 Elm St | Springfield, IL 62701 | 1 FRIENDS, 2 FAMILY\n");
  EXPECT_EQ(r.err, "");
  r = tool({"merge", "5", "6"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "tagdata: record 5 kept: Doe, Jane | 4 Oak Ave, Apt 3 | Dayton, OH 45402 | 4 WORK, 5 CHOIR, 6 CHESS, "
            "1 FRIENDS, 7 GOLF, 2 FAMILY");
  EXPECT_EQ(r.err, "");
  r = tool({"merge", "5", "7", "--anyway"});  // another flat: only with --anyway
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");  // 1 FRIENDS was in it already
  r = tool({"merge", "5", "10"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err,
            "tagdata: a person is in six categories at most: record 10's 3 CLUB was left out (record 5 keeps its own "
            "first)\n");
  EXPECT_EQ(exported("names"),
            "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
            "\"Doe, Jane\",4 Oak Ave,Apt 3,Dayton,OH,45402,,4,5,6,1,7,2\r\n"
            "\"Roe, Rick\",,,Dayton,OH,45402,,1,,,,,\r\n"
            "\"Roe, Rick\",,,Dayton,OH,45402,,1,,,,,\r\n"
            "\"Smith, Anne\",12 Elm St,,Springfield,IL,62701,,1,,,,,\r\n"
            "\"Smith, John\",12 Elm St,,Springfield,IL,62701,,1,2,,,,\r\n"
            "\"SMITH, JOHN\",12 Elm Street,,Springfield,IL,62701-1234,,3,,,,,\r\n");
  EXPECT_EQ(tool({"check"}).rc, 0);
}

TEST_F(Duplicates, MergeRefusesWhatIsNoPairOfOnePerson) {
  struct Case {
    std::vector<std::string> args;
    int rc;
    std::string err;
  } cases[] = {
      {{"merge", "1", "4"}, 1,
       "tagdata: record 1 (Smith, John | 12 Elm St | Springfield, IL 62701 | 1 FRIENDS) and record 4 (Smith, Anne | "
       "12 Elm St | Springfield, IL 62701 | 1 FRIENDS) are not the same person, by name and address; nothing was "
       "merged (--anyway merges them)\n"},
      {{"merge", "8", "9"}, 1,
       "tagdata: record 8 (Roe, Rick |  | Dayton, OH 45402 | 1 FRIENDS) and record 9 (Roe, Rick |  | Dayton, OH 45402 "
       "| 1 FRIENDS) are not the same person, by name and address; nothing was merged (--anyway merges them)\n"},
      {{"merge", "1", "99"}, 1, "tagdata: record 99 is no person in NAMES.DAT; nothing was merged\n"},
      {{"merge", "2", "2"}, 2, "tagdata: KEEP and DROP are one record\n"},
      {{"merge", "2"}, 2, "tagdata: which two records: KEEP and DROP?\n"},
      {{"merge", "0", "2"}, 2, "tagdata: unexpected argument 0\n"},
  };
  const std::string before = exported("names");
  for (const Case& c : cases) {
    const Outcome r = tool(c.args);
    EXPECT_EQ(r.rc, c.rc) << c.args[1];
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err) << c.args[1];
  }
  EXPECT_EQ(exported("names"), before);
}

// A station holds the record to be deleted (it is saving it): the merge's change is
// dropped whole, the kept record's categories too.
TEST_F(Duplicates, AMergeThatCannotDeleteChangesNothing) {
  const std::string before = exported("names");
  Station s;
  ASSERT_EQ(s.run([&] { files::SHARE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] {
    put(s.arg, 3);
    files::HOLD(s.names.file);
    files::GET(s.names.file, s.arg);
  }), kErrNone);
  const Outcome r = tool({"merge", "1", "3"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "tagdata: record 3: being changed at a station just now; try again; nothing was merged\n");
  EXPECT_EQ(exported("names"), before);
}

}  // namespace
}  // namespace tagset::tagdata::testing
