// The contact exports of the common address books, in English, German, French and
// Spanish, read by what their columns mean: every address comes in whole, a formatted
// one is split, and a column that may hold part of the address is never dropped quietly.
#include <gtest/gtest.h>

#include <map>

#include "tests/tools/tagdata/fixture.h"
#include "tools/tagdata/formatted_address.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;

// The tests here drive the import the way a user would: sheet() or a literal builds a CSV text,
// import_file() writes it to in.csv and runs the import command on it, and names() runs the export
// command so that what was stored can be compared as text. Expected records therefore follow the
// column order of kHeader: name, two address lines, city, state, zip, phone and six categories.
// import_file() deletes the earlier result first, so one test can import many times. The last test
// needs no files and calls split_formatted_address() directly.
constexpr const char* kHeader = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";

// A CSV file of `columns` with one row, the values of `row` under their columns.
std::string sheet(const std::vector<std::string>& columns, const std::map<std::string, std::string>& row,
                  char separator = ',') {
  // Every cell is quoted, so a value holding the separator ("Young, Zoe") or line feeds (a
  // formatted address) stays one cell. Quotes inside a value are not doubled, so values must not
  // contain any. A key of `row` that matches no column is ignored, and a misspelt one shows up
  // only as a value absent from the record.
  std::string head, data;
  for (size_t i = 0; i < columns.size(); ++i) {
    head += (i ? std::string(1, separator) : "") + "\"" + columns[i] + "\"";
    const auto it = row.find(columns[i]);
    // The value is found by column name, so two columns of the same name would get the same value.
    // That is why the French case with two Ville columns writes its text out by hand.
    data += (i ? std::string(1, separator) : "") + "\"" + (it == row.end() ? "" : it->second) + "\"";
  }
  return head + "\r\n" + data + "\r\n";
}

// File names are relative, so both helpers work in the current directory and must be run from the
// same one.
class AddressBookColumnsTest : public TagdataTest {
 protected:
  static Outcome import_file(const std::string& text, const std::vector<std::string>& options = {}) {
    // Without these removals the second import would meet the records of the first and names()
    // would return both. fs::remove returns false for a file that does not exist, so the first
    // call works too.
    fs::remove("NAMES.DAT");
    fs::remove("NAMES.K01");
    write("in.csv", text);
    std::vector<std::string> args = {"import", "names", "in.csv"};
    args.insert(args.end(), options.begin(), options.end());
    return tool(args);
  }
  // The header is cut off by its length and not compared. When the export fails, the returned text
  // begins with "(no NAMES.DAT)", which equals no expected record, so the comparison fails and
  // shows the export's own error.
  static std::string names() {
    const Outcome r = tool({"export", "names"});
    return r.rc == 0 ? r.out.substr(std::string(kHeader).size()) : "(no NAMES.DAT) " + r.err;
  }
};

// One row per export, so each expected record is a single line. Columns left blank in the row,
// such as Work Address in the first case, must not push out the home values.
TEST_F(AddressBookColumnsTest, EachExportComesInWithItsWholeAddress) {
  // `options` matters for the country. With --home-country DE, Deutschland is not written and
  // Hauptstraße 5 leaves the second line blank. The French case has no such option, so FRANCE
  // takes the second address line and the two street lines are joined on the first, quoted in the
  // export because of the comma. Other fields change on the way: Georgia becomes GA, NRW leaves
  // the state blank, "0221 123456" is stored as 221123456 and "+1 518 555 0101" as 5185550101.
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> options;
    std::string record;
  } cases[] = {
      {"a desktop mail program (its Home Address, Home Address 2, Home ZipCode)",
       sheet({"First Name", "Last Name", "Display Name", "Nickname", "Primary Email", "Work Phone", "Home Phone",
              "Mobile Number", "Home Address", "Home Address 2", "Home City", "Home State", "Home ZipCode",
              "Home Country", "Work Address", "Work City", "Work ZipCode", "Notes"},
             {{"First Name", "Ann"}, {"Last Name", "Adams"}, {"Display Name", "Ann Adams"},
              {"Home Phone", "(309) 555-0101"}, {"Home Address", "1 Elm St"}, {"Home Address 2", "Unit 4"},
              {"Home City", "Peoria"}, {"Home State", "IL"}, {"Home ZipCode", "61602"}, {"Home Country", "USA"}}),
       {},
       "\"Adams, Ann\",1 Elm St,Unit 4,Peoria,IL,61602,3095550101,,,,,,\r\n"},
      {"an office suite's sheet (street, zipcode), with semicolons",
       sheet({"Name", "Street", "Zipcode", "City", "State"},
             {{"Name", "Young, Zoe"}, {"Street", "9 Oak Ave"}, {"Zipcode", "30161"}, {"City", "Rome"},
              {"State", "Georgia"}},
             ';'),
       {},
       "\"Young, Zoe\",9 Oak Ave,,Rome,GA,30161,,,,,,,\r\n"},
      {"a webmail export (Home ZIP)",
       sheet({"First", "Middle", "Last", "Email", "Category", "Home", "Mobile", "Home Address", "Home City",
              "Home State", "Home ZIP", "Home Country"},
             {{"First", "Kim"}, {"Last", "Lee"}, {"Mobile", "478-555-0199"}, {"Home Address", "3 Third Ave"},
              {"Home City", "Macon"}, {"Home State", "GA"}, {"Home ZIP", "31201"}, {"Category", "Club"}}),
       {},
       "\"Lee, Kim\",3 Third Ave,,Macon,GA,31201,4785550199,,,,,,\r\n"},
      {"a webmail export whose only address is the formatted one",
       sheet({"Name", "Given Name", "Family Name", "Address 1 - Type", "Address 1 - Formatted",
              "Address 1 - Street", "Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code"},
             {{"Given Name", "John"}, {"Family Name", "Smith"},
              {"Address 1 - Formatted", "12 Main St\nApt 3\nSpringfield, IL 62701\nUS"}}),
       {},
       "\"Smith, John\",12 Main St,Apt 3,Springfield,IL,62701,,,,,,,\r\n"},
      {"a desktop mail program's German export",
       sheet({"Anrede", "Vorname", "Weitere Vornamen", "Nachname", "Firma", "Straße geschäftlich",
              "Ort geschäftlich", "Postleitzahl geschäftlich", "Straße privat", "Straße privat 2", "Ort privat",
              "Bundesland/Kanton privat", "Postleitzahl privat", "Land/Region privat", "Telefon privat",
              "Kategorien", "E-Mail-Adresse"},
             {{"Vorname", "Jürgen"}, {"Nachname", "Müller"}, {"Straße privat", "Hauptstraße 5"},
              {"Ort privat", "Köln"}, {"Bundesland/Kanton privat", "NRW"}, {"Postleitzahl privat", "50667"},
              {"Land/Region privat", "Deutschland"}, {"Telefon privat", "0221 123456"}}),
       {"--home-country", "DE"},
       "\"Müller, Jürgen\",Hauptstraße 5,,Köln,,50667,221123456,,,,,,\r\n"},
      {"the same program's French export, abroad",
       sheet({"Titre", "Prénom", "Deuxième prénom", "Nom", "Société", "Rue (bureau)", "Ville (bureau)",
              "Rue (domicile)", "Rue (domicile) 2", "Ville (domicile)", "Dép/Région (domicile)",
              "Code postal (domicile)", "Pays/Région (domicile)", "Téléphone (domicile)", "Catégories"},
             {{"Prénom", "Amélie"}, {"Nom", "Dupont"}, {"Rue (domicile)", "12 rue de la Paix"},
              {"Rue (domicile) 2", "Bât. B"}, {"Ville (domicile)", "Paris"}, {"Code postal (domicile)", "75002"},
              {"Pays/Région (domicile)", "France"}}),
       {},
       "\"Dupont, Amélie\",\"12 rue de la Paix, Bât. B\",FRANCE,Paris,,75002,,,,,,,\r\n"},
      {"its Spanish export, abroad: the province is left out",
       sheet({"Nombre", "Segundo nombre", "Apellidos", "Organización", "Calle del domicilio",
              "Ciudad de residencia", "Provincia o estado de residencia", "Código postal de residencia",
              "País o región de residencia", "Teléfono particular", "Categorías"},
             {{"Nombre", "José"}, {"Apellidos", "García López"}, {"Calle del domicilio", "Calle Mayor 5"},
              {"Ciudad de residencia", "Madrid"}, {"Provincia o estado de residencia", "Madrid"},
              {"Código postal de residencia", "28013"}, {"País o región de residencia", "España"}}),
       {},
       "\"García López, José\",Calle Mayor 5,SPAIN,Madrid,,28013,,,,,,,\r\n"},
      {"a German address book's business address only",
       sheet({"Vorname", "Nachname", "Anzeigename", "Privat: Adresse", "Privat: Ort", "Privat: PLZ",
              "Dienstlich: Adresse", "Dienstlich: Adresse 2", "Dienstlich: Ort", "Dienstlich: PLZ",
              "Dienstlich: Land", "Organisation"},
             {{"Anzeigename", "Karl Schmidt"}, {"Dienstlich: Adresse", "Friedrichstraße 10"},
              {"Dienstlich: Ort", "Berlin"}, {"Dienstlich: PLZ", "10117"}, {"Dienstlich: Land", "Deutschland"}}),
       {"--home-country", "Germany"},
       "\"Schmidt, Karl\",Friedrichstraße 10,,Berlin,,10117,,,,,,,\r\n"},
      {"a French address book: the second Ville and Code postal are the business address's",
       "Prénom,Nom de famille,Adresse privée,Ville,Code postal,Adresse professionnelle,Ville,Code postal\r\n"
           "Luc,Martin,,,,8 quai Nord,Lyon,69002\r\n",
       {"--home-country", "FR"},
       "\"Martin, Luc\",8 quai Nord,,Lyon,,69002,,,,,,,\r\n"},
      {"a desktop address book's own CSV",
       sheet({"Formatted Name", "Family Name", "Given Name", "Home Address Street", "Home Address City",
              "Home Address State", "Home Address Zip Code", "Home Address Country", "Home Phone"},
             {{"Formatted Name", "Frank Dawson"}, {"Home Address Street", "55 Lake Rd"},
              {"Home Address City", "Albany"}, {"Home Address State", "New York"},
              {"Home Address Zip Code", "12207"}, {"Home Phone", "+1 518 555 0101"}}),
       {},
       "\"Dawson, Frank\",55 Lake Rd,,Albany,NY,12207,5185550101,,,,,,\r\n"},
      {"a sheet made by hand: street and house number apart, a plain City after Home Street",
       "Name,Home Street,House Number,City,Postcode\r\nAnn Lee,Bahnhofstraße,12,Bern,3011\r\n",
       {"--home-country", "CH"},
       "Ann Lee,Bahnhofstraße 12,,Bern,,3011,,,,,,,\r\n"},
  };
  // EXPECT is used rather than ASSERT, so a failing export does not hide the cases after it;
  // c.what tells which one failed.
  for (const Case& c : cases) {
    const Outcome r = import_file(c.file, c.options);
    EXPECT_EQ(r.rc, 0) << c.what << "\n" << r.err;
    // The import's messages are printed here as well, since names() carries only those of the
    // export.
    EXPECT_EQ(names(), c.record) << c.what << "\n" << r.err;
  }
}

// Three rows cover the three situations: Ann fills the unknown column, Bob leaves it blank but has
// a city, and Cy has no address at all.
TEST_F(AddressBookColumnsTest, AnUnknownColumnThatMayHoldTheStreetIsNamedAndNeverLeavesHalfAnAddress) {
  const std::string file =
      "First Name,Last Name,Home Addr,Home City,Home Postal Code\r\n"
      "Ann,Adams,1 Elm St,Peoria,61602\r\n"
      "Bob,Brown,,Peoria,61603\r\n"
      "Cy,Cole,,,\r\n";
  // Without options the whole file is refused, Bob's row included, although nothing is wrong with
  // his.
  Outcome r = import_file(file);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "in.csv:1: Home Addr: looks like the street of an address, but the import does not know this column, and "
            "no other gives the street: name it address (--skip-bad leaves out the rows that fill it)\n"
            "tagdata: nothing was imported\n");
  EXPECT_FALSE(fs::exists("NAMES.DAT"));
  // --skip-bad turns the refusal into one per row. The exit code stays 1 because Ann's row was
  // left out, even though Bob's was stored.
  r = import_file(file, {"--skip-bad"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "tagdata: in.csv: columns left out: Home Addr\n"
            "in.csv:4: row: Cole, Cy has no address; skipped\n"
            "in.csv:2: Home Addr: looks like the street of the address, but the import does not know this column: the "
            "row is left out rather than imported without its street\n"
            "tagdata: 1 row was not imported\n");
  // Bob comes in with both address lines blank: his Home Addr cell was empty, so no street was
  // lost.
  EXPECT_EQ(names(), "\"Brown, Bob\",,,Peoria,,61603,,,,,,,\r\n");
  // Named as the table names it, the column is the street.
  r = import_file("First Name,Last Name,address,Home City,Home Postal Code\r\nAnn,Adams,1 Elm St,Peoria,61602\r\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(names(), "\"Adams, Ann\",1 Elm St,,Peoria,,61602,,,,,,,\r\n");
}

// The function works on a string alone, so this is a plain TEST without the fixture's files.
TEST(FormattedAddress, TheLinesOfTheWorldsAddressesAreCutIntoTheirParts) {
  // The postal code may stand after the city (Springfield, IL 62701), before it (50667 Köln) or on
  // its own line (London, then SW1A 2AA). Commas part a one-line address, but in a text with line
  // breaks "Flat 2, 5 High St" stays one street line. "Albany New York 12207" has no comma and
  // still gives a region of two words. The prefix of CH-8001 stays in the postal code and sets no
  // country. A lone line such as "Somewhere" is taken as the city, with no street.
  struct Case {
    const char* text;
    std::vector<std::string> street;
    const char *city, *region, *postal, *country;
  } cases[] = {
      {"12 Main St\nApt 3\nSpringfield, IL 62701\nUnited States", {"12 Main St", "Apt 3"}, "Springfield", "IL",
       "62701", "United States"},
      {"12 Main St, Springfield, IL 62701-1234", {"12 Main St"}, "Springfield", "IL", "62701-1234", ""},
      {"55 Lake Rd\r\nAlbany New York 12207", {"55 Lake Rd"}, "Albany", "New York", "12207", ""},
      {"1 Bay St\nToronto ON M5J 2N8\nCanada", {"1 Bay St"}, "Toronto", "ON", "M5J 2N8", "Canada"},
      {"Hauptstraße 5\n50667 Köln\nDeutschland", {"Hauptstraße 5"}, "Köln", "", "50667", "Deutschland"},
      {"Bahnhofstrasse 1\nCH-8001 Zürich", {"Bahnhofstrasse 1"}, "Zürich", "", "CH-8001", ""},
      {"Damrak 1\n1012 LG Amsterdam\nNetherlands", {"Damrak 1"}, "Amsterdam", "", "1012 LG", "Netherlands"},
      {"10 Downing St\nLondon\nSW1A 2AA\nUK", {"10 Downing St"}, "London", "", "SW1A 2AA", "UK"},
      {"Flat 2, 5 High St\nEdinburgh EH1 1YZ", {"Flat 2, 5 High St"}, "Edinburgh", "", "EH1 1YZ", ""},
      {"5 O'Connell Street\nDublin\nD01 F5P2\nIreland", {"5 O'Connell Street"}, "Dublin", "", "D01 F5P2", "Ireland"},
      {"1-2-3 Ginza\n104-0061 Tokyo\nJapan", {"1-2-3 Ginza"}, "Tokyo", "", "104-0061", "Japan"},
      {"Somewhere", {}, "Somewhere", "", "", ""},
  };
  for (const Case& c : cases) {
    // Each part is checked by itself, so a wrong cut shows which part took the text and which lost
    // it.
    const AddressParts a = split_formatted_address(c.text);
    EXPECT_EQ(a.street_lines, c.street) << c.text;
    EXPECT_EQ(a.city, c.city) << c.text;
    EXPECT_EQ(a.region, c.region) << c.text;
    EXPECT_EQ(a.postal, c.postal) << c.text;
    EXPECT_EQ(a.country, c.country) << c.text;
  }
}

}  // namespace
}  // namespace tagset::tagdata::testing
