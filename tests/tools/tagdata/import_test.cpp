// Import and export: round trips through the files, the entry forms' normalisation,
// and every kind of bad row reported with nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The record area of a data file (after its header and descriptors).
std::string records_of(const std::string& data) {
  const auto* h = reinterpret_cast<const uint8_t*>(data.data());
  const uint32_t offset = h[21] | h[22] << 8 | h[23] << 16 | static_cast<uint32_t>(h[24]) << 24;
  return data.substr(offset);
}

TEST_F(TagdataTest, ExportThenImportIntoEmptyFilesGivesTheSameRecordsAndKeys) {
  import_ok("categories", kCategoriesCsv);
  import_ok("names", kNamesCsv);
  import_ok("returns", "name,zip\r\nHome Office,12345\r\n");
  fs::create_directory("copy");
  for (const char* which : {"categories", "names", "returns"}) {
    const Outcome r = tool({"export", which, "--order", "record", "-o", std::string("copy/") + which + ".csv"});
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  fs::current_path("copy");
  for (const char* which : {"categories", "names", "returns"}) {
    const Outcome r = tool({"import", which, std::string(which) + ".csv"});
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  for (const char* file : {"NAMES", "CATEGORY", "RET_ADDR"}) {
    const std::string dat = std::string(file) + ".DAT";
    EXPECT_EQ(records_of(read(dat)), records_of(read("../" + dat))) << dat;
    EXPECT_EQ(read(std::string(file) + ".K01"), read("../" + std::string(file) + ".K01")) << file;
  }
  EXPECT_EQ(read("CATEGORY.K02"), read("../CATEGORY.K02"));
  const Outcome again = tool({"export", "names", "--order", "record"});
  EXPECT_EQ(again.out, read("names.csv"));
  EXPECT_EQ(tool({"check"}).rc, 0);
}

TEST_F(TagdataTest, ExportWritesUtf8QuotedFieldsInKeyOrderWithTheFormsNormalisation) {
  import_ok("categories", "number,name\n1,friends\n");
  import_ok("names",
            "name,address1,address,phone,cat1\n"
            "\" Young,Zoe\",\"Flat 2, Main St\",,0555,1\n"
            ",nobody's name,,,\n"
            "\"Abel, \"\"Al\"\"\",,\"1 Road\",,\n"
            "K\xC3\xB6nig,,,,\n");
  import_ok("returns", "name,address1\n\"Doe,Jane\",\"  PO Box 1\"\n");
  EXPECT_EQ(exported("categories"), "number,name\r\n1,FRIENDS\r\n");
  EXPECT_EQ(exported("returns"), "name,address,address1,city,state,zip\r\n\"Doe,Jane\",PO Box 1,,,,\r\n");
  EXPECT_EQ(exported("names"),
            "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
            "\"Abel, \"\"Al\"\"\",1 Road,,,,,,,,,,,\r\n"
            "K\xC3\xB6nig,,,,,,,,,,,,\r\n"
            "\"Young, Zoe\",\"Flat 2, Main St\",,,,,555,1,,,,,\r\n"
            ",nobody's name,,,,,,,,,,,\r\n");  // left out by the name key: at the end
}

TEST_F(TagdataTest, EachKindOfBadRowIsReportedWithItsLineAndNothingIsWritten) {
  import_ok("categories", kCategoriesCsv);
  import_ok("names", "name\n\"First, Person\"\n");
  struct Case {
    const char* which;
    std::string csv;
    const char* report;  // expected in standard error
    std::vector<std::string> options = {};
  } cases[] = {
      {"names", "name\ngood\nAn Extraordinarily Long Name Indeed\n",
       "in.csv:3: name: too long: 35 characters, at most 30"},
      {"names", "name,city\nx,\xE6\x97\xA5\x62\n",
       "in.csv:2: city: \"\xE6\x97\xA5\x62\" has characters that code page 437 lacks; without --strict it would be \"rib\"",
       {"--strict"}},
      {"names", "name,city\nx,\"a\nb\"\n", "in.csv:2: city: a line break cannot be stored"},
      {"names", "name,city\nx,K\xF6ln\n", "in.csv:2: city: not valid UTF-8; a file saved as Windows-1252 or Latin-1 "
                                           "imports with --encoding cp1252 or --encoding latin1"},
      {"names", "name\nx\x81\n", "in.csv:2: file: the byte 0x81 is no character of CP1252", {"--encoding", "cp1252"}},
      {"names", "\xFF\xFEn\0a\0m\0e\0\n\0\0\xD8x\0"s, "in.csv:2: file: half of a UTF-16 character pair"},
      {"names", "name,phone\nx,555-CALL\n", "in.csv:2: phone: a phone number is digits; letters are not taken",
       {"--strict"}},
      {"names", "name,phone\nx,217 555 1234 567\n", "in.csv:2: phone: a phone number is at most 11 digits", {"--strict"}},
      {"names", "name,cat2\nx,99\n", "in.csv:2: cat2: a category number is 0 to 98"},
      {"names", "name,cat6\nx,5\n", "in.csv:2: cat6: there is no category 5"},
      {"names", "name,state\nx,NY,extra\n", "in.csv:2: row: 3 fields where the header has 2"},
      {"names", "name,adress\nx,y\n", "in.csv:1: adress: not a column of names", {"--strict"}},
      {"names", "address\ny\n", "in.csv:1: name: the header lacks this column"},
      {"names", "name\n\"open\n", "in.csv:2: row: a quoted field is not closed"},
      {"names", "name,city\n\"a\"\rbc,d\n",
       "in.csv:2: row: a carriage return after a closing quote without a line feed"},
      {"categories", "number,name\n0,Zero\n", "in.csv:2: number: a category number is 1 to 98"},
      {"categories", "number,name\n7,New\n", "in.csv:2: number: category 7 already exists in the file"},
      {"categories", "number,name\n8,friends\n", "in.csv:2: name: the name FRIENDS is already used in the file"},
      {"categories", "number,name\n8,A\n8,B\n", "in.csv:3: number: category 8 already exists on line 2"},
      {"categories", "number,name\n8,Same\n9,SAME\n", "in.csv:3: name: the name SAME is already used on line 2"},
      {"returns", "name,zip\nHome,12345678901\n", "in.csv:2: zip: too long: 11 characters, at most 10"},
  };
  const std::string names = read("NAMES.DAT"), cats = read("CATEGORY.DAT"), keys = read("NAMES.K01");
  for (const Case& c : cases) {
    write("in.csv", c.csv);
    std::vector<std::string> args = {"import", c.which, "in.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome r = tool(args);
    EXPECT_EQ(r.rc, 1) << c.csv;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << c.csv << "\n" << r.err;
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
  }
  EXPECT_EQ(read("NAMES.DAT"), names);
  EXPECT_EQ(read("NAMES.K01"), keys);
  EXPECT_EQ(read("CATEGORY.DAT"), cats);
  EXPECT_FALSE(fs::exists("RET_ADDR.DAT"));  // not even created
}

TEST_F(TagdataTest, ACategoryNameWhereItsNumberBelongsIsToldAsSuch) {
  import_ok("categories", kCategoriesCsv);  // 1 FRIENDS, 2 FAMILY, 7 CLUB
  const std::string refused = "tagdata: 1 row has problems; nothing was imported\n";
  struct {
    const char* which;
    const char* csv;
    std::string err;
  } cases[] = {
      {"names", "name,cat1\nx, friends \n",
       "in.csv:2: cat1: wants a category number (1 to 98), not a name: friends is category 1\n" + refused},
      {"names", "name,cat1,cat2\nx,2,Club\n",
       "in.csv:2: cat2: wants a category number (1 to 98), not a name: Club is category 7\n" + refused},
      {"names", "name,cat3\nx,Stra\xC3\x9F\x65\n",
       "in.csv:2: cat3: wants a category number (1 to 98), not a name: no category is named Stra\xC3\x9F\x65\n" +
           refused},
      {"categories", "number,name\nClub,Golf\n",
       "in.csv:2: number: wants a category number (1 to 98), not a name\n" + refused},
      // Not a name: the range is told as before.
      {"names", "name,cat1\nx,-3\n", "in.csv:2: cat1: a category number is 0 to 98\n" + refused},
  };
  for (const auto& c : cases) {
    write("in.csv", c.csv);
    const Outcome r = tool({"import", c.which, "in.csv"});
    EXPECT_EQ(r.rc, 1) << c.csv;
    EXPECT_EQ(r.err, c.err) << c.csv;
  }
}

// `utf8` (characters below U+0800) as UTF-16 with its byte order mark.
std::string utf16(const std::string& utf8, bool big) {
  std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    unsigned u = c;
    if (c >= 0xC0) u = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += big ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST_F(TagdataTest, TheAwkwardFilesThatSpreadsheetsWriteImportTheRightValues) {
  import_ok("categories", kCategoriesCsv);
  const std::string header = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> options;
    std::string records;     // as exported after the header
    std::string err = "";    // expected in standard error
  } cases[] = {
      {"unknown columns", "Name,E-mail,City,Notes\nAdams,a@example.org,Town,\"hi, there\"\n", {},
       "Adams,,,Town,,,,,,,,,\r\n", "tagdata: in.csv: columns left out: E-mail, Notes\n"},
      {"semicolons", "name;address;city;cat1\r\n\"Smith, John\";12 Main St, Apt 3;Springfield;1\r\n", {},
       "\"Smith, John\",\"12 Main St, Apt 3\",,Springfield,,,,1,,,,,\r\n"},
      {"tabs", "\xEF\xBB\xBFname\tcity\tzip\nAdams\tTown\t01234\n", {}, "Adams,,,Town,,01234,,,,,,,\r\n"},
      {"phones",
       "name,phone\nA,(217) 555-1234\nB,217.555.1234\nC,+1 217 555 1234\nD,2175551234.0\nE,12175551234\nF,1-555-0100\n",
       {},
       "A,,,,,,2175551234,,,,,,\r\nB,,,,,,2175551234,,,,,,\r\nC,,,,,,2175551234,,,,,,\r\n"
       "D,,,,,,2175551234,,,,,,\r\nE,,,,,,12175551234,,,,,,\r\nF,,,,,,15550100,,,,,,\r\n"},
      {"Windows-1252", "name,city\nM\xFCller,Caf\xE9 \x83\n", {"--encoding", "cp1252"},
       "M\xC3\xBCller,,,Caf\xC3\xA9 \xC6\x92,,,,,,,,,\r\n"},
      {"Latin-1", "name;city\nM\xFCller;K\xF6ln\n", {"--encoding", "latin1"},
       "M\xC3\xBCller,,,K\xC3\xB6ln,,,,,,,,,\r\n"},
      {"UTF-16 LE", utf16("name,city\r\nM\xC3\xBCller,K\xC3\xB6ln\r\n", false), {},
       "M\xC3\xBCller,,,K\xC3\xB6ln,,,,,,,,,\r\n"},
      {"UTF-16 BE", utf16("name\tcity\nM\xC3\xBCller\tK\xC3\xB6ln\n", true), {},
       "M\xC3\xBCller,,,K\xC3\xB6ln,,,,,,,,,\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove("NAMES.DAT");
    fs::remove("NAMES.K01");
    write("in.csv", c.file);
    std::vector<std::string> args = {"import", "names", "in.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome r = tool(args);
    EXPECT_EQ(r.rc, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(exported("names"), header + c.records) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

TEST_F(TagdataTest, SkipBadImportsTheGoodRowsAndListsTheOthers) {
  import_ok("categories", kCategoriesCsv);
  write("in.csv", "name,cat1\nGood One,1\nBad One,42\n , \nGood Two,\n");
  const Outcome r = tool({"import", "names", "in.csv", "--skip-bad"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("in.csv:3: cat1: there is no category 42"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 records added to NAMES.DAT (1 empty row skipped)"), std::string::npos) << r.out;
  const std::string out = exported("names");
  EXPECT_NE(out.find("Good One"), std::string::npos);
  EXPECT_NE(out.find("Good Two"), std::string::npos);
  EXPECT_EQ(out.find("Bad One"), std::string::npos);
}

TEST_F(TagdataTest, ImportRebuildsAMissingKeyFileAsTheProgramsStartDoes) {
  import_ok("names", "name\nOne\n");
  fs::remove("NAMES.K01");
  import_ok("names", "name\nTwo\n");
  EXPECT_TRUE(fs::exists("NAMES.K01"));
  EXPECT_EQ(tool({"check"}).rc, 0);
  EXPECT_EQ(exported("names").substr(exported("names").find('\n') + 1), "One,,,,,,,,,,,,\r\nTwo,,,,,,,,,,,,\r\n");
}

TEST_F(TagdataTest, UsageErrorsAndHelp) {
  for (const char* sub : {"export", "import", "check", "rebuild"}) {
    const Outcome r = tool({sub, "--help"});
    EXPECT_EQ(r.rc, 0) << sub;
    EXPECT_EQ(r.out.rfind(std::string("usage: tagdata ") + sub, 0), 0u) << r.out;
  }
  EXPECT_EQ(tool({"--help"}).rc, 0);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"export", "people"}, {"export", "names", "--order", "size"}, {"import", "names"}}) {
    EXPECT_EQ(tool(args).rc, kExitUsage);
  }
  const Outcome missing = tool({"import", "names", "no-such.csv"});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_EQ(missing.err, "tagdata: cannot read no-such.csv: No such file or directory\n");
  fs::create_directory("folder.csv");
  const Outcome folder = tool({"import", "names", "folder.csv"});
  EXPECT_EQ(folder.rc, 1);
  EXPECT_EQ(folder.err, "tagdata: cannot read folder.csv: is a folder\n");  // not "the file is empty"
  EXPECT_EQ(tool({"export", "names"}).rc, 1);  // no data file yet: nothing is created
  EXPECT_FALSE(fs::exists("NAMES.DAT"));
}

}  // namespace
}  // namespace tagset::tagdata::testing
