// People from address books: a first import of nobody is an import of nothing; a
// person comes in and a field that cannot be stored is reported; text is brought to the
// code page and every change told; names, countries and the file's kind are taken as
// the card or row means them; and nothing from the file reaches the terminal raw.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;

// Each test writes a vCard or CSV file, runs the import command on it and compares the exit code,
// the messages and, through the export command, the stored records. Most messages are compared
// whole, so their wording, order and line numbers are part of what is tested. Those line numbers
// rest on how card() lays out a card. import_file() leaves earlier data in place, so a test that
// imports again into an empty file must call start_again() first.
constexpr const char* kHeader = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";

// A card of `lines` (without BEGIN, VERSION and END).
std::string card(const std::string& lines, const char* version = "3.0") {
  // Two lines go before `lines` and one after, so a card with only N and ADR takes five lines and
  // the next starts five further on. `lines` must end in a line break, or END:VCARD would run into
  // its last line.
  return std::string("BEGIN:VCARD\r\nVERSION:") + version + "\r\n" + lines + "END:VCARD\r\n";
}

class AddressBookRecordsTest : public TagdataTest {
 protected:
  // The caller picks the file name because some tests give a file a name that belies its content.
  // `which` selects the kind of data: names, categories or returns.
  static Outcome import_file(const std::string& file, const std::string& text,
                             const std::vector<std::string>& options = {}, const std::string& which = "names") {
    write(file, text);
    std::vector<std::string> args = {"import", which, file};
    args.insert(args.end(), options.begin(), options.end());
    return tool(args);
  }
  // When there is nothing to export, the result holds the export's error instead of records, so a
  // comparison with expected records fails with the cause in view.
  static std::string names() {
    const Outcome r = tool({"export", "names"});
    return r.rc == 0 ? r.out.substr(std::string(kHeader).size()) : "(no NAMES.DAT) " + r.err;
  }
  // Only the files of the names are removed; categories imported earlier and the input files stay.
  // Files that do not exist are passed over without an error.
  static void start_again() {
    for (const char* f : {"NAMES.DAT", "NAMES.K01", "NAMES.JNL"}) fs::remove(f);
  }
};

// The exit code tells two kinds of nothing apart: 0 when the file had nobody to add or only people
// without an address, 1 when rows were refused.
TEST_F(AddressBookRecordsTest, AFirstImportOfNobodyAddsNothingAndSaysWhy) {
  struct Case {
    const char* which;
    const char* file;
    std::string text;
    std::vector<std::string> options;
    int rc;
    std::string out, err;
  } cases[] = {
      {"names", "in.csv", "name,address,city\r\n", {}, 0, "tagdata: 0 records added to NAMES.DAT\n", ""},
      {"names", "in.vcf", card("N:Able;Ann\r\n") + card("FN:Bo Best\r\nTEL:555-0100\r\n"), {"--skip-bad"}, 0,
       "tagdata: 0 records added to NAMES.DAT (2 cards skipped: 2 without an address)\n",
       "in.vcf:1: card: Able, Ann has no address; skipped\nin.vcf:5: card: Best, Bo has no address; skipped\n"},
      {"names", "in.csv", "name,cat1\r\nAbel,5\r\nBaker,42\r\n", {"--skip-bad", "--create-categories"}, 1,
       "tagdata: 0 records added to NAMES.DAT\n",
       "in.csv:2: cat1: there is no category 5\nin.csv:3: cat1: there is no category 42\n"
       "tagdata: 2 rows were not imported\n"},
      {"names", "in.csv", "First Name,Last Name,Home City\r\nAnn,Able,\r\n", {}, 0,
       "tagdata: 0 records added to NAMES.DAT (1 row skipped: 1 without an address)\n",
       "in.csv:2: row: Able, Ann has no address; skipped\n"},
      {"categories", "in.csv", "number,name\r\n", {}, 0, "tagdata: 0 records added to CATEGORY.DAT\n", ""},
      {"returns", "in.csv", "name,zip\r\n", {}, 0, "tagdata: 0 records added to RET_ADDR.DAT\n", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own folder, first0, first1 and so on, so the listing below sees only what
    // that case's import left behind.
    const std::string folder = "first" + std::to_string(n++);
    fs::create_directory(folder);
    fs::current_path(folder);
    const Outcome r = import_file(c.file, c.text, c.options, c.which);
    EXPECT_EQ(r.rc, c.rc) << c.text;
    EXPECT_EQ(r.out, c.out) << c.text;
    EXPECT_EQ(r.err, c.err) << c.text;
    std::vector<std::string> left;
    // The order of a directory listing is unspecified, which does not matter while a single name
    // is expected.
    for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{c.file}) << c.text;  // no dump, no data file
    // Going back up makes the next folder a sibling, not a child. The loop uses only EXPECT, so a
    // failed check cannot leave it before this step.
    fs::current_path("..");
  }
}

// Seven cards go in and five come out. A field that cannot be stored costs only that field, while
// a card without a name or an address is skipped whole.
TEST_F(AddressBookRecordsTest, APersonComesInAndTheFieldThatCannotBeStoredIsReported) {
  const std::string vcf =
      card("N:Stone;Sam\r\nADR;TYPE=HOME:;;1 Park Ave;New York;New York;10001;\r\n") +               // line 1
      card("N:Irwin;Ida\r\nADR:;;2 Lake St;Chicago;Illinois;60601;\r\nTEL:+49 30 1234567\r\n") +      // line 6
      card("N:Long;Lou\r\nADR:;;3 Elm St;Dover;DE;19901;\r\nTEL:1 302 555 0100 44\r\n") +            // line 12
      card("N:Label;Lee\r\nADR;TYPE=HOME:;;4 Oak St;Salem;OR;97301;\r\nLABEL;TYPE=HOME:4 Oak St\r\n"
           "Salem, OR 97301\r\nNOTE:a good card\r\n") +  // line 18: its unused LABEL broken at line 23
      card("NOTE:neither name nor address\r\n") +                                                         // line 26
      card("N:Nowhere;Nell\r\nEMAIL:nell@example.org\r\n") +                                              // line 30
      card("N:Far;Fay\r\nADR:;;5 Bay Rd;Halifax;Nova Scotia;B3H 1A1;Canada\r\n");                        // line 35
  const Outcome r = import_file("in.vcf", vcf);
  // Left-out phones and skipped cards are notices here, so the exit code stays 0.
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err,
            "in.vcf:10: phone: \"+49 30 1234567\" of Irwin, Ida left out: a number abroad (with its country code) "
            "cannot be stored; the field holds North American numbers\n"
            "in.vcf:16: phone: \"1 302 555 0100 44\" of Long, Lou left out: a phone number is at most 11 digits\n"
            "in.vcf:26: card: the card has no name; skipped\n"
            "in.vcf:30: card: Nowhere, Nell has no address; skipped\n");
  EXPECT_EQ(r.out, "tagdata: 5 records added to NAMES.DAT (2 cards skipped: 1 without an address, 1 without a name)\n");
  // Records come out in the order of their names, not of the cards: Far is last in the file and
  // first here. Irwin and Long are stored with a blank phone.
  EXPECT_EQ(names(),
            "\"Far, Fay\",5 Bay Rd,CANADA,Halifax,NS,B3H 1A1,,,,,,,\r\n"
            "\"Irwin, Ida\",2 Lake St,,Chicago,IL,60601,,,,,,,\r\n"
            "\"Label, Lee\",4 Oak St,,Salem,OR,97301,,,,,,,\r\n"
            "\"Long, Lou\",3 Elm St,,Dover,DE,19901,,,,,,,\r\n"
            "\"Stone, Sam\",1 Park Ave,,New York,NY,10001,,,,,,,\r\n");
  // --strict refuses instead.
  start_again();
  // The data file was removed just before, so its absence afterwards proves that the strict run
  // wrote nothing.
  const Outcome strict = import_file("in.vcf", vcf, {"--strict"});
  EXPECT_EQ(strict.rc, 1);
  EXPECT_NE(strict.err.find("in.vcf:10: phone: a number abroad"), std::string::npos) << strict.err;
  EXPECT_FALSE(fs::exists("NAMES.DAT"));
}

// Six cards go in but five are reported as changed: the u with a separate combining diaeresis in
// the second card becomes a single ü, which the code page has, so nothing is lost and nothing is
// told.
TEST_F(AddressBookRecordsTest, LettersTheCodePageLacksAreWrittenPlainerAndEachRecordSoChangedIsTold) {
  // Some literals are split after an escape, as in "\x99" "Brien", because a hex escape takes in
  // every hex digit that follows and would swallow the B.
  const std::string vcf =
      card("N:O\xE2\x80\x99" "Brien;Anne\xE2\x80\x93Marie\r\nADR:;;1 Rd;Cork;;T12;\r\n") +
      card("N:Mu\xCC\x88ller;Jo\r\nADR:;;2 Rd;Bonn;;53111;\r\n") +
      card("N:Wa\xC5\x82\xC4\x99sa;Lech\r\nADR:;;ul. D\xC5\x82uga 3;Gda\xC5\x84sk;;80-827;\r\n") +
      card("N:Dvo\xC5\x99\xC3\xA1k;Anton\xC3\xADn\r\nADR:;;N\xC3\xA1m\xC4\x9bst\xC3\xAD 4;Praha;;11000;\r\n") +
      card("N:\xD0\xA7\xD0\xB5\xD1\x85\xD0\xBE\xD0\xB2;\xD0\x90\xD0\xBD\xD1\x82\xD0\xBE\xD0\xBD\r\n"
           "ADR:;;\xD1\x83\xD0\xBB. \xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 5;\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0;;101000;\r\n") +
      card("N:\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF\xCF\x82;"
           "\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82\r\nADR:;;Odos 7;Athina;;10431;\r\n");
  const Outcome r = import_file("in.vcf", vcf);
  EXPECT_EQ(r.rc, 0) << r.err;
  // Each message lists only the fields that changed, with the old and the new form. Letters the
  // code page has are kept: in Dvořák the ř becomes r but the á stays. Each card has five lines,
  // so the messages stand at 1, 11, 16, 21 and 26, with none at 6 for Müller.
  EXPECT_EQ(r.err,
            "in.vcf:1: card: O\xE2\x80\x99" "Brien, Anne\xE2\x80\x93Marie: written in the characters a label prints: "
            "name \"O\xE2\x80\x99" "Brien, Anne\xE2\x80\x93Marie\" as \"O'Brien, Anne-Marie\"\n"
            "in.vcf:11: card: Wa\xC5\x82\xC4\x99sa, Lech: written in the characters a label prints: name "
            "\"Wa\xC5\x82\xC4\x99sa, Lech\" as \"Walesa, Lech\"; address \"ul. D\xC5\x82uga 3\" as \"ul. Dluga 3\"; "
            "city \"Gda\xC5\x84sk\" as \"Gdansk\"\n"
            "in.vcf:16: card: Dvo\xC5\x99\xC3\xA1k, Anton\xC3\xADn: written in the characters a label prints: name "
            "\"Dvo\xC5\x99\xC3\xA1k, Anton\xC3\xADn\" as \"Dvor\xC3\xA1k, Anton\xC3\xADn\"; address "
            "\"N\xC3\xA1m\xC4\x9bst\xC3\xAD 4\" as \"N\xC3\xA1mest\xC3\xAD 4\"\n"
            "in.vcf:21: card: \xD0\xA7\xD0\xB5\xD1\x85\xD0\xBE\xD0\xB2, \xD0\x90\xD0\xBD\xD1\x82\xD0\xBE\xD0\xBD: "
            "written in the characters a label prints: name \"\xD0\xA7\xD0\xB5\xD1\x85\xD0\xBE\xD0\xB2, "
            "\xD0\x90\xD0\xBD\xD1\x82\xD0\xBE\xD0\xBD\" as \"Chekhov, Anton\"; address \"\xD1\x83\xD0\xBB. "
            "\xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 5\" as \"ul. Lenina 5\"; city "
            "\"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\" as \"Moskva\"\n"
            "in.vcf:26: card: \xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF"
            "\xCF\x82, \xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82: written in the characters a label "
            "prints: name \"\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF"
            "\xCF\x82, \xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82\" as \"Papadopoulos, Giorgos\"\n");
  EXPECT_EQ(r.out, "tagdata: 6 records added to NAMES.DAT (5 written in plainer characters)\n");
  // The order follows the name as written to the file: Chekhov, fifth among the cards and in
  // Cyrillic there, comes first.
  EXPECT_EQ(names(),
            "\"Chekhov, Anton\",ul. Lenina 5,,Moskva,,101000,,,,,,,\r\n"
            "\"Dvor\xC3\xA1k, Anton\xC3\xADn\",N\xC3\xA1mest\xC3\xAD 4,,Praha,,11000,,,,,,,\r\n"
            "\"M\xC3\xBCller, Jo\",2 Rd,,Bonn,,53111,,,,,,,\r\n"
            "\"O'Brien, Anne-Marie\",1 Rd,,Cork,,T12,,,,,,,\r\n"
            "\"Papadopoulos, Giorgos\",Odos 7,,Athina,,10431,,,,,,,\r\n"
            "\"Walesa, Lech\",ul. Dluga 3,,Gdansk,,80-827,,,,,,,\r\n");

  // --strict refuses them, naming every character that has no form at all.
  start_again();
  // The snowman and the star have no plainer form and would simply be dropped, leaving "AB". The
  // message has to name both, not stop at the first.
  const Outcome strict = import_file("in.csv", "name,city\r\nSnow,A\xE2\x98\x83" "B\xE2\x98\x85\r\n", {"--strict"});
  EXPECT_EQ(strict.rc, 1);
  EXPECT_EQ(strict.err,
            "in.csv:2: city: \"A\xE2\x98\x83" "B\xE2\x98\x85\" has characters that code page 437 lacks (the characters "
            "\xE2\x98\x83 (U+2603), \xE2\x98\x85 (U+2605) have no code page 437 form); without --strict it would be "
            "\"AB\"\n"
            "tagdata: 1 row has problems; nothing was imported\n");
}

// A name can come from N, FN or ORG, and the cards differ in which of these they fill and whether
// they mean a person or a firm.
TEST_F(AddressBookRecordsTest, APersonsNameComesBeforeTheFirmsAndAFullNameIsTurnedRound) {
  // An N of nothing but semicolons counts as empty, so Beethoven's name is taken from FN, and
  // "van" stays with the surname. "Acme Corp" is not turned round because FN repeats the ORG, and
  // "Bits Inc" because the card says COMPANY. The last card has only an ORG, which then serves as
  // the name.
  const std::string vcf =
      card("FN:Frank Dawson\r\nORG:Lotus Development Corporation\r\nADR:;;1 Rogers St;Cambridge;MA;02142;\r\n",
           "4.0") +
      card("N:;;;;\r\nFN:Ludwig van Beethoven\r\nADR:;;9 Bonngasse;Bonn;;53111;\r\n") +
      card("FN:Acme Corp\r\nORG:Acme Corp;Sales\r\nADR:;;5 Factory Ln;Albany;NY;12208;\r\n") +
      card("FN:Bits Inc\r\nX-ABShowAs:COMPANY\r\nADR:;;7 Chip Rd;Austin;TX;78701;\r\n") +
      card("ORG:Widgets Ltd\r\nADR:;;8 Mill Rd;Troy;NY;12180;\r\n");
  const Outcome r = import_file("in.vcf", vcf);
  EXPECT_EQ(r.rc, 0) << r.err;
  // The order ignores case: "van Beethoven" stands before "Widgets Ltd", while by byte value the
  // capital W would come first.
  EXPECT_EQ(names(),
            "Acme Corp,5 Factory Ln,,Albany,NY,12208,,,,,,,\r\n"
            "Bits Inc,7 Chip Rd,,Austin,TX,78701,,,,,,,\r\n"
            "\"Dawson, Frank\",1 Rogers St,,Cambridge,MA,02142,,,,,,,\r\n"
            "\"van Beethoven, Ludwig\",9 Bonngasse,,Bonn,,53111,,,,,,,\r\n"
            "Widgets Ltd,8 Mill Rd,,Troy,NY,12180,,,,,,,\r\n");
}

// There are two address lines for both street and country, so a foreign address fits only if the
// street leaves one of them free.
TEST_F(AddressBookRecordsTest, ACountryOtherThanTheListsGoesOnTheLastFreeLineInCapitals) {
  // Bond's flat and street are joined as "10 High St, Flat 7", which frees the second line for
  // UNITED KINGDOM. Wordy's two long parts keep a line each, so his country has no place and the
  // card is refused rather than stored without it.
  const std::string vcf =
      card("N:Keller;Hans\r\nADR:;;Bahnhofstrasse 1;Z\xC3\xBCrich;;8001;Schweiz\r\n") +              // line 1
      card("N:Bond;Jim\r\nADR:;Flat 7;10 High St;London;;SW1A 2AA;United Kingdom\r\n") +            // line 6
      card("N:Wordy;Will\r\nADR:;The Old Rectory Cottages;Long Lane Farm Estate North;Ely;;CB7 4HF;UK\r\n") +  // 11
      card("N:Lamb;Liz\r\nADR:;;1 Elm St;Peoria;IL;61602;USA\r\n") +                                    // line 16
      card("N:Odd;Olly\r\nADR:;;1 Way;Oz;;123;Narnia\r\n");                                             // line 21
  Outcome r = import_file("in.vcf", vcf, {"--skip-bad"});
  EXPECT_EQ(r.rc, 1);
  // The unknown country is only a notice, and Odd is stored with NARNIA. Wordy's error is what
  // makes the exit code 1. Each message points to the card's ADR, its fourth line: 21 + 3 = 24 and
  // 11 + 3 = 14.
  EXPECT_EQ(r.err,
            "in.vcf:24: country: \"Narnia\" is no country the import knows: written on the address as it stands\n"
            "in.vcf:14: country: no address line is free for the country \"UNITED KINGDOM\": both hold the street\n"
            "tagdata: 1 card was not imported\n");
  EXPECT_EQ(names(),
            "\"Bond, Jim\",\"10 High St, Flat 7\",UNITED KINGDOM,London,,SW1A 2AA,,,,,,,\r\n"
            "\"Keller, Hans\",Bahnhofstrasse 1,SWITZERLAND,Z\xC3\xBCrich,,8001,,,,,,,\r\n"
            "\"Lamb, Liz\",1 Elm St,,Peoria,IL,61602,,,,,,,\r\n"
            "\"Odd, Olly\",1 Way,NARNIA,Oz,,123,,,,,,,\r\n");
  // From Switzerland, in German: the letter to Peoria names its country, Hans's does not.
  start_again();
  // No --home-country is given, so the locale decides: CH makes Switzerland the home country, and
  // de has the other country written in German, VEREINIGTE STAATEN for USA.
  setenv("LC_ALL", "de_CH.UTF-8", 1);
  r = import_file("in.vcf", card("N:Keller;Hans\r\nADR:;;Bahnhofstrasse 1;Z\xC3\xBCrich;;8001;Schweiz\r\n") +
                                card("N:Lamb;Liz\r\nADR:;;1 Elm St;Peoria;IL;61602;USA\r\n"));
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(names(),
            "\"Keller, Hans\",Bahnhofstrasse 1,,Z\xC3\xBCrich,,8001,,,,,,,\r\n"
            "\"Lamb, Liz\",1 Elm St,VEREINIGTE STAATEN,Peoria,IL,61602,,,,,,,\r\n");
  // An unknown home country is a usage error, unlike an unknown country inside a file, which is
  // only noted.
  EXPECT_EQ(tool({"import", "names", "in.vcf", "--home-country", "Atlantis"}).rc, kExitUsage);
}

TEST_F(AddressBookRecordsTest, AVCardIsToldByItsContentWhateverItsNameAndEncoding) {
  const std::string one = card("N:Doe;Jane\r\nADR:;;1 Rd;Town;ST;12345;\r\n");
  // UTF-16 without its byte order mark: every other byte zero.
  auto utf16 = [](const std::string& ascii, bool big) {
    std::string out;
    // The braces build a string of exactly two chars, so the zero byte is kept. "B" (0x42) becomes
    // 00 42 in big-endian order and 42 00 in little-endian. This holds for ASCII only.
    for (char c : ascii) out += big ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"a line declaring the encoding first", "ENCODING:UTF-8\r\n" + one},
      {"UTF-16 LE without a byte order mark", utf16(one, false)},
      {"UTF-16 BE without a byte order mark", utf16(one, true)},
      {"blank lines first", "\r\n\r\n" + one},
  };
  for (const auto& [what, text] : cases) {
    // Each case must import into an empty file, or the record left by the one before could hide a
    // failure.
    start_again();
    const Outcome r = import_file("contacts.csv", text);
    EXPECT_EQ(r.rc, 0) << what << "\n" << r.err;
    // The extra first line and the missing byte order mark must not bring a message either.
    EXPECT_EQ(r.err, "") << what;
    EXPECT_EQ(names(), "\"Doe, Jane\",1 Rd,,Town,ST,12345,,,,,,,\r\n") << what;
  }
  start_again();
  const Outcome csv = import_file("in.vcf", utf16("name,city\r\nDoe,Town\r\n", false));
  EXPECT_EQ(csv.rc, 0) << csv.err;
  EXPECT_EQ(names(), "Doe,,,Town,,,,,,,,,\r\n");
}

TEST_F(AddressBookRecordsTest, TheSmallThings) {
  // The categories must be there before the import, so that the group "Friends" can be found and
  // stored as category 1.
  import_ok("categories", kCategoriesCsv);
  // An older webmail export's group of every contact is no category; CR CR LF ends a line.
  Outcome r = import_file("in.csv",
                          "Name,Given Name,Family Name,Group Membership,Address 1 - Street,Address 1 - City,Phone 1 - "
                          "Value\r\r\n"
                          ",Ann,Able,* My Contacts ::: Friends,1 Rd,Town,555-0100\r\r\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // " ::: " parts the groups: "* My Contacts" is dropped without a message, and Friends gives the
  // 1 in cat1. The phone 555-0100 is stored as its digits, 5550100.
  EXPECT_EQ(names(), "\"Able, Ann\",1 Rd,,Town,,,5550100,1,,,,,\r\n");
  // Bytes that are not UTF-8 are shown escaped.
  r = import_file("in.csv", "name,city\r\nK\xF6ln,K\xF6ln\r\n");
  // Both bad cells of the row are named, but the closing count is of rows, so it says 1.
  EXPECT_EQ(r.err,
            "in.csv:2: name: not valid UTF-8; a file saved as Windows-1252 or Latin-1 imports with --encoding cp1252 or "
            "--encoding latin1\n"
            "in.csv:2: city: not valid UTF-8; a file saved as Windows-1252 or Latin-1 imports with --encoding cp1252 or "
            "--encoding latin1\n"
            "tagdata: 1 row has problems; nothing was imported\n");
}

TEST_F(AddressBookRecordsTest, ControlCharactersFromTheFileReachTheTerminalEscaped) {
  // These are real terminal commands: ESC ]0; up to BEL sets the window title, and ESC [31m turns
  // the text red.
  const std::string title = "\x1b]0;TITLE\x07\x1b[31m";
  Outcome r = import_file("in.vcf", card("N:X" + title + ",Y\r\nEMAIL:x@example.org\r\n"));
  // The semicolon inside the title also separates the parts of N, so the family name ends at "]0"
  // and the rest becomes the given name, hence the ", " before TITLE.
  EXPECT_EQ(r.err, "in.vcf:1: card: X\\x1b]0, TITLE\\x07\\x1b[31m,Y has no address; skipped\n");
  // Column names come from the file as well and are escaped in the list of columns left out; the
  // byte F6, not valid UTF-8 here, is shown as \xf6.
  r = import_file("in.csv", "name,\x1b[2J,K\xF6ln\r\nA,b,c\r\n");
  EXPECT_EQ(r.err, "tagdata: in.csv: columns left out: \\x1b[2J, K\\xf6ln\n");
  r = import_file("in\x1b[2J.csv", "name,zip\r\nA,\xC2\x9B" "2J\r\n", {"--strict"});
  EXPECT_EQ(r.err,
            "in\\x1b[2J.csv:2: zip: \"\\u009b2J\" has characters that code page 437 lacks (\\u009b (U+009B) has no code "
            "page 437 form); without --strict it would be \"2J\"\n"
            "tagdata: 1 row has problems; nothing was imported\n");
}

TEST_F(AddressBookRecordsTest, AFileOfNoLinesEndsWithAMessageInBoundedMemory) {
  // /dev/zero never ends and never has a line break, so only the limit on the length of a line can
  // stop the reading.
  Outcome r = tool({"import", "names", "/dev/zero"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "tagdata: /dev/zero: line 1 is longer than 16 MiB, longer than any row or card: this is no CSV or vCard "
            "file\n");
  // A file of 2 GB (sparse: zeros on a disk that keeps none).
  write("big.csv", "");
  // off_t{2} makes the shift happen in off_t; 2 << 30 is 2,147,483,648, too large for a 32-bit
  // int. ASSERT is used because with the file still empty the next import would test something
  // else.
  ASSERT_EQ(::truncate("big.csv", off_t{2} << 30), 0);
  r = tool({"import", "names", "big.csv"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "tagdata: big.csv is larger than 512 MiB, more than an address book holds: split it\n");
  write("long.csv", "name\r\n" + std::string((16 << 20) + 10, 'a'));
  r = tool({"import", "names", "long.csv"});
  EXPECT_EQ(r.err,
            "tagdata: long.csv: line 2 is longer than 16 MiB, longer than any row or card: this is no CSV or vCard "
            "file\n");
  // None of the three refused imports may leave a data file.
  EXPECT_FALSE(fs::exists("NAMES.DAT"));
}

}  // namespace
}  // namespace tagset::tagdata::testing
