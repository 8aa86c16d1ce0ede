// Address books brought in: vCard files of versions 2.1, 3.0 and 4.0, the contact CSV
// exports of the common address books, and their category names matched to ours.
#include <gtest/gtest.h>

#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";

class TagdataContactsTest : public TagdataTest {
 protected:
  void SetUp() override {
    TagdataTest::SetUp();
    import_ok("categories", kCategoriesCsv);  // 1 FRIENDS, 2 FAMILY, 7 CLUB
  }
  // Imports `text` from `file` with `options`; expects success and gives standard error.
  static std::string imported(const std::string& file, const std::string& text,
                              const std::vector<std::string>& options = {}) {
    write(file, text);
    std::vector<std::string> args = {"import", "names", file};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome r = tool(args);
    EXPECT_EQ(r.rc, 0) << r.err;
    return r.err;
  }
  static std::string names() { return exported("names").substr(std::string(kHeader).size()); }
};

TEST_F(TagdataContactsTest, VCard21WithQuotedPrintableCharsetAndHomeAddress) {
  const std::string err = imported("in.vcf",
                                   "BEGIN:VCARD\r\n"
                                   "VERSION:2.1\r\n"
                                   "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n"
                                   "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
                                   "TEL;WORK;VOICE:(312) 555-0100\r\n"
                                   "TEL;HOME;VOICE:(217) 555-1234\r\n"
                                   "ADR;WORK:;;1 Office Park;Chicago;IL;60601;USA\r\n"
                                   "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
                                   ";;12 Main St=0D=0AApt 3;Spring=\r\n"
                                   "field;IL;62701;USA\r\n"
                                   "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                                   "AAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n"
                                   "\r\n"
                                   "CATEGORIES:Friends;family\r\n"
                                   "END:VCARD\r\n"
                                   "BEGIN:VCARD\r\n"
                                   "VERSION:2.1\r\n"
                                   "N:Nobody;Phone\r\n"
                                   "TEL:5551234\r\n"
                                   "END:VCARD\r\n");
  EXPECT_EQ(names(), "\"M\xC3\xBCller, J\xC3\xBCrgen\",12 Main St,Apt 3,Springfield,IL,62701,2175551234,1,2,,,,\r\n");
  EXPECT_NE(err.find("in.vcf:15: card: Nobody, Phone has no address; skipped"), std::string::npos) << err;
}

TEST_F(TagdataContactsTest, VCard30WithFoldedLinesEscapesPreferredAddressAndAFirm) {
  const std::string vcf =
      "BEGIN:VCARD\n"
      "VERSION:3.0\n"
      "N:Smith;John;Q.;Mr.;\n"
      "FN:John Smith\n"
      "ORG:Acme Corp\n"
      "ADR;TYPE=HOME:;;1 Home Rd;Townsville;NY;10001;\n"
      "ADR;TYPE=WORK,PREF:;Suite 5;99 Long St\\, Bl\n"
      " dg 2;Albany;NY;12207;USA\n"
      "TEL;TYPE=CELL:+1 518 555 0102\n"
      "item1.TEL;TYPE=WORK,pref:518.555.0101\n"
      "CATEGORIES:club,Golf\n"
      "NOTE:a note folded\n"
      "  over two lines: with a colon\n"
      "END:VCARD\n"
      "BEGIN:VCARD\n"
      "VERSION:3.0\n"
      "N:;;;;\n"
      "FN:Acme Corp\n"
      "ORG:Acme Corp;Sales\n"
      "ADR;TYPE=WORK:;;5 Factory Ln;Albany;NY;12208;\n"
      "END:VCARD\n";
  const std::string err = imported("in.vcf", vcf);
  EXPECT_EQ(names(),
            "Acme Corp,5 Factory Ln,,Albany,NY,12208,,,,,,,\r\n"
            "\"Smith, John\",\"99 Long St, Bldg 2\",Suite 5,Albany,NY,12207,5185550101,7,,,,,\r\n");
  EXPECT_NE(err.find("no category is named GOLF (1 entry); left out (--create-categories makes them)"),
            std::string::npos)
      << err;

  // Made on request, with the next free number (the same person added a second time).
  write("in.vcf", vcf.substr(0, vcf.find("END:VCARD\n") + 10));
  const Outcome r = tool({"import", "names", "in.vcf", "--create-categories", "--allow-duplicates"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("category 8 GOLF added to CATEGORY.DAT"), std::string::npos) << r.out;
  EXPECT_EQ(exported("categories"), "number,name\r\n1,FRIENDS\r\n2,FAMILY\r\n7,CLUB\r\n8,GOLF\r\n");
  EXPECT_NE(names().find("\"Smith, John\",\"99 Long St, Bldg 2\",Suite 5,Albany,NY,12207,5185550101,7,8,,,,\r\n"),
            std::string::npos);
}

TEST_F(TagdataContactsTest, VCard40WithPrefNumbersTelephoneUriAndOnlyAFullName) {
  imported("in.vcf",
           "BEGIN:VCARD\r\n"
           "VERSION:4.0\r\n"
           "FN:Zoe Young\r\n"
           "N:Young;Zoe;;;\r\n"
           "ADR;TYPE=home;PREF=2:;;2 Second St;Rome;GA;30161;\r\n"
           "ADR;TYPE=work;PREF=1;LABEL=\"9 Work Way\\nRome: GA\":;;9 Work Way;Rome;GA;30165;\r\n"
           "TEL;VALUE=uri;TYPE=\"voice,home\";PREF=1:tel:+1-706-555-0134;ext=12\r\n"
           "CATEGORIES:Family\r\n"
           "END:VCARD\r\n"
           "BEGIN:VCARD\r\n"
           "VERSION:4.0\r\n"
           "FN:Kim Lee\r\n"
           "ADR:;;3 Third Ave;Macon;GA;31201;\r\n"
           "END:VCARD\r\n");
  EXPECT_EQ(names(),
            "\"Lee, Kim\",3 Third Ave,,Macon,GA,31201,,,,,,,\r\n"
            "\"Young, Zoe\",9 Work Way,,Rome,GA,30165,7065550134,2,,,,,\r\n");
}

TEST_F(TagdataContactsTest, BadCardsAreReportedWithTheirLinesAndNothingIsWritten) {
  const std::string before = read("CATEGORY.DAT");
  struct Case {
    const char* vcf;
    const char* report;
  } cases[] = {
      {"BEGIN:VCARD\nVERSION:3.0\nN:Far;Away\nADR:;;1 Road;A City Name Far Too Long;;;\nEND:VCARD\n",
       "in.vcf:4: city: too long: 24 characters, at most 18"},
      {"BEGIN:VCARD\nVERSION:5.0\nN:Far;Away\nADR:;;1 Road;Town;;;\nEND:VCARD\n",
       "in.vcf:2: card: vCard version 5.0 is not read (2.1, 3.0 and 4.0 are)"},
      {"BEGIN:VCARD\nVERSION:3.0\nN:Far;Away\nADR:;;1 Road;Town;;;\n", "in.vcf:1: card: the card is not closed"},
      {"BEGIN:VCARD\nVERSION:3.0\nN:Far;Away\nthis is no property\nADR:;;1 Road;Town;;;\nEND:VCARD\n",
       "in.vcf:4: name: not a vCard property line (NAME:value): the N above it may be cut short"},
      {"BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=NO-SUCH-SET:A=E9;B\nEND:VCARD\n",
       "in.vcf:3: name: the character set NO-SUCH-SET is not known"},
  };
  for (const Case& c : cases) {
    write("in.vcf", c.vcf);
    const Outcome r = tool({"import", "names", "in.vcf"});
    EXPECT_EQ(r.rc, 1) << c.vcf;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << c.vcf << "\n" << r.err;
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists("NAMES.DAT"));
  EXPECT_EQ(read("CATEGORY.DAT"), before);
}

TEST_F(TagdataContactsTest, AVCardImportCountsCardsNotRows) {
  // A card that cannot go in, then enough good ones for the progress lines.
  std::string vcf = "BEGIN:VCARD\nVERSION:3.0\nN:Far;Away\nADR:;;1 Road;A City Name Far Too Long;;;\nEND:VCARD\n";
  for (int n = 1000; n < 2000; ++n)
    vcf += "BEGIN:VCARD\nVERSION:3.0\nN:P" + std::to_string(n) + ";A\nADR:;;1 Road;Town;;;\nEND:VCARD\n";
  write("in.vcf", vcf);
  const std::string bad = "in.vcf:4: city: too long: 24 characters, at most 18\n";
  Outcome r = tool({"import", "names", "in.vcf"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, bad + "tagdata: 1 card has problems; nothing was imported\n");
  EXPECT_FALSE(std::filesystem::exists("NAMES.DAT"));
  r = tool({"import", "names", "in.vcf", "--skip-bad"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "tagdata: 1000 of 1000 cards done\ntagdata: saving 1000 records to NAMES.DAT\n" + bad +
                       "tagdata: 1 card was not imported\n");
  EXPECT_EQ(r.out, "tagdata: 1000 records added to NAMES.DAT\n");
  r = tool({"import", "names", "in.vcf", "--skip-bad"});
  EXPECT_EQ(r.out, "tagdata: 0 records added to NAMES.DAT (1000 cards are in the file already, as they stand: not "
                   "added again)\n");
}

TEST_F(TagdataContactsTest, ACategoryThatCannotBeMadeIsLeftOutOrRefusesTheImport) {
  // Too long a name: the person comes in without it, and it says so (without the
  // option the name is not offered to --create-categories, which cannot make it).
  write("in.csv", "name,categories\nAdams,\"Friends, A Category Name Too Long\"\n");
  Outcome r = tool({"import", "names", "in.csv", "--create-categories"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "in.csv:2: categories: a category name has at most 20 characters; left out: A Category Name Too Long\n");
  EXPECT_EQ(names(), "Adams,,,,,,,1,,,,,\r\n");
  write("in.csv", "name,categories\nBaker,\"Friends, A Category Name Too Long, Golf\"\n");
  r = tool({"import", "names", "in.csv"});
  EXPECT_EQ(r.err,
            "tagdata: no category is named GOLF (1 entry); left out (--create-categories makes them)\n"
            "tagdata: no category is named A CATEGORY NAME TOO LONG (1 entry); left out (a category name has at most 20 "
            "characters)\n");
  r = tool({"import", "names", "in.csv", "--create-categories", "--strict"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("in.csv:2: categories: the category name A Category Name Too Long is too long: 24 characters, "
                       "at most 20"),
            std::string::npos)
      << r.err;
  fs::remove("NAMES.DAT");
  fs::remove("NAMES.K01");
  std::string csv = "number,name\n";
  for (int n = 3; n <= 98; ++n)
    if (n != 7) csv += std::to_string(n) + ",C" + std::to_string(n) + "\n";
  import_ok("categories", csv);
  const std::string before = read("CATEGORY.DAT");
  write("in.csv", "name,labels\nAdams,* myContacts ::: Friends ::: New\n");
  r = tool({"import", "names", "in.csv", "--create-categories"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("in.csv:2: categories: no category number is free for NEW: all 98 are taken"), std::string::npos)
      << r.err;
  EXPECT_EQ(read("CATEGORY.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists("NAMES.DAT"));
}

TEST_F(TagdataContactsTest, AGoogleContactsCsvImports) {
  const std::string err = imported(
      "contacts.csv",
      "First Name,Middle Name,Last Name,Organization Name,Labels,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,"
      "Address 1 - Formatted,Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,"
      "Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address\r\n"
      "John,Q,Smith,,* myContacts ::: Friends ::: club ::: Golf,john@example.org,Mobile,"
      "+1 217-555-1234 ::: 217-555-9999,\"12 Main St\nApt 3\",12 Main St,Springfield,,IL,62701,US,Apt 3\r\n"
      ",,,Acme Corp,* myContacts,,,,,,Joliet,42,IL,60431,,\r\n");
  EXPECT_EQ(names(),
            "Acme Corp,PO Box 42,,Joliet,IL,60431,,,,,,,\r\n"
            "\"Smith, John\",12 Main St,Apt 3,Springfield,IL,62701,2175551234,1,7,,,,\r\n");
  EXPECT_NE(err.find("columns left out: Middle Name, E-mail 1 - Value, Phone 1 - Label\n"), std::string::npos) << err;
  EXPECT_NE(err.find("no category is named GOLF (1 entry)"), std::string::npos) << err;
}

TEST_F(TagdataContactsTest, AnOutlookContactsCsvImports) {
  imported("contacts.csv",
           "\"First Name\",\"Middle Name\",\"Last Name\",\"Company\",\"Business Street\",\"Business City\","
           "\"Business State\",\"Business Postal Code\",\"Home Street\",\"Home Street 2\",\"Home City\","
           "\"Home State\",\"Home Postal Code\",\"Business Phone\",\"Home Phone\",\"Mobile Phone\",\"Categories\","
           "\"E-mail Address\",\"Notes\"\r\n"
           "\"Ann\",\"\",\"Adams\",\"Works Inc\",\"9 Works Rd\",\"Joliet\",\"IL\",\"60431\",\"1 Elm St\",\"Unit 4\","
           "\"Peoria\",\"IL\",\"61602\",\"(815) 555-0199\",\"(309) 555-0101\",\"\",\"Friends;Club\","
           "\"ann@example.org\",\"likes tea\"\r\n"
           "\"\",\"\",\"\",\"Acme Corp\",\"5 Factory Ln\",\"Joliet\",\"IL\",\"60432\",\"\",\"\",\"\",\"\",\"\","
           "\"\",\"\",\"815-555-0100\",\"Club\",\"\",\"\"\r\n");
  EXPECT_EQ(names(),
            "Acme Corp,5 Factory Ln,,Joliet,IL,60432,8155550100,7,,,,,\r\n"
            "\"Adams, Ann\",1 Elm St,Unit 4,Peoria,IL,61602,3095550101,1,7,,,,\r\n");
}

}  // namespace
}  // namespace tagset::tagdata::testing
