#include "tools/tagdata/column_names.h"

#include <initializer_list>
#include <map>
#include <string>

#include "schema/match_key.h"

namespace tagset::tagdata {

namespace {

using M = Meaning;
using Names = std::initializer_list<const char*>;

// Columns named the same in every export that has them.
struct Named {
  Names names;
  ColumnMeaning meaning;
};

const Named kNamed[] = {
    {{"First Name", "Given Name", "First", "Firstname", "Forename", "Vorname", "Prénom", "Nombre", "Nombre de pila",
      "Primer nombre"},
     {M::kFirst}},
    {{"Last Name", "Family Name", "Surname", "Last", "Lastname", "Nachname", "Familienname", "Nom", "Nom de famille",
      "Apellidos", "Apellido", "Primer apellido"},
     {M::kLast}},
    {{"Display Name", "Full Name", "Formatted Name", "File As", "Contact Name", "Anzeigename", "Vollständiger Name",
      "Speichern unter", "Nom à afficher", "Nom complet", "Classer sous", "Nombre completo", "Nombre para mostrar",
      "Nombre mostrado", "Archivar como", "Nombre y apellidos"},
     {M::kFull}},
    {{"Company", "Organization", "Organisation", "Organization Name", "Organization 1 - Name", "Company Name", "Firma",
      "Unternehmen", "Firmenname", "Société", "Entreprise", "Organisme", "Organización", "Compañía", "Empresa"},
     {M::kCompany}},
    {{"Phone 1 - Value"}, {M::kPhone, 0, 1}},
    {{"Phone 2 - Value"}, {M::kPhone, 0, 2}},
    {{"Phone 3 - Value"}, {M::kPhone, 0, 3}},
    {{"Primary Phone", "Haupttelefon", "Téléphone principal", "Teléfono principal"}, {M::kPhone, 0, 4}},
    {{"Home Phone", "Home", "Telefon privat", "Tel. privat", "Privat: Telefon", "Téléphone (domicile)",
      "Tél. personnel", "Téléphone personnel", "Teléfono particular", "Particular", "Teléfono de casa"},
     {M::kPhone, 0, 5}},
    {{"Home Phone 2", "Telefon privat 2", "Téléphone 2 (domicile)", "Número de teléfono particular 2"},
     {M::kPhone, 0, 6}},
    {{"Business Phone", "Work Phone", "Work", "Office Phone", "Company Main Phone", "Telefon geschäftlich",
      "Tel. dienstlich", "Telefon Firma", "Téléphone (bureau)", "Tél. professionnel", "Téléphone société",
      "Teléfono del trabajo", "Teléfono de trabajo"},
     {M::kPhone, 0, 7}},
    {{"Mobile Phone", "Mobile", "Mobile Number", "Cell", "Cell Phone", "Cellphone", "Mobiltelefon", "Mobil-Tel.-Nr.",
      "Mobil", "Handy", "Tél. mobile", "Portable", "Téléphone mobile", "Móvil", "Número de móvil", "Teléfono móvil",
      "Celular"},
     {M::kPhone, 0, 8}},
    {{"Other Phone", "Weiteres Telefon", "Téléphone (autre)", "Otro teléfono"}, {M::kPhone, 0, 9}},
    {{"Telephone", "Tel", "Phone Number", "Telefon", "Telefonnummer", "Téléphone", "Numéro de téléphone", "Teléfono",
      "Número de teléfono"},
     {M::kPhone, 0, 10}},
    {{"Labels", "Group Membership"}, {M::kLabels}},
    {{"Categories", "Category", "Groups", "Group", "Tags", "Kategorien", "Kategorie", "Gruppen", "Gruppe",
      "Catégories", "Catégorie", "Groupe", "Groupes", "Categorías", "Categoría", "Grupo", "Grupos"},
     {M::kCategories}},
};

// The parts of an address, each as the exports and sheets name it.
struct Part {
  Meaning meaning;
  Names names;
};

const Part kParts[] = {
    {M::kStreet,
     {"Street", "Address", "Address 1", "Address Line 1", "Street Address", "Address Street", "Straße", "Strasse",
      "Str.", "Adresse", "Anschrift", "Rue", "Adresse 1", "Calle", "Dirección", "Dirección 1"}},
    {M::kStreet2,
     {"Street 2", "Address 2", "Address Line 2", "Address Street 2", "Straße 2", "Adresse 2", "Adresszusatz", "Rue 2",
      "Complément d'adresse", "Calle 2", "Dirección 2"}},
    {M::kStreet3, {"Street 3", "Address 3", "Address Line 3", "Straße 3", "Adresse 3", "Rue 3", "Calle 3", "Dirección 3"}},
    {M::kHouseNumber, {"House Number", "Hausnummer", "Hausnr.", "Numéro", "Número"}},
    {M::kPoBox,
     {"PO Box", "P.O. Box", "Post Office Box", "Address PO Box", "Address Post Office Box", "Postfach",
      "Boîte postale", "Apartado postal", "Apartado de correos"}},
    {M::kExtended, {"Extended Address", "Address Extended", "Address Extended Address"}},
    {M::kCity,
     {"City", "Town", "Locality", "Address City", "Ort", "Stadt", "Wohnort", "Ville", "Localité", "Commune", "Ciudad",
      "Localidad", "Población", "Municipio"}},
    {M::kRegion,
     {"State", "Region", "Province", "County", "State/Province", "Address State", "Address Region", "Bundesland",
      "Bundesland/Kanton", "Kanton", "Dép/Région", "Département", "État", "Provincia", "Provincia o estado", "Estado",
      "Comunidad autónoma"}},
    {M::kPostal,
     {"Postal Code", "Zip", "ZIP Code", "Zipcode", "Postcode", "Post Code", "Address Postal Code", "Address Zip Code",
      "Address Zip", "Address PostCode", "PLZ", "Postleitzahl", "Code postal", "CP", "Código postal", "C.P."}},
    {M::kCountry,
     {"Country", "Country/Region", "Address Country", "Land", "Land/Region", "Staat", "Pays", "Pays/Région", "País",
      "País o región", "Nation"}},
    {M::kFormatted,
     {"Address Label", "Formatted Address", "Address Formatted", "Full Address", "Mailing Address", "Postal Address",
      "Adresse complète", "Vollständige Adresse", "Postanschrift", "Dirección completa"}},
};

// The words that make an address part one of home, business or other, before or after
// it: "Home Street", "Straße privat", "Rue (domicile)", "Calle del domicilio".
struct Qualifier {
  int group;
  Names words;
};

const Qualifier kQualifiers[] = {
    {kHomeAddress,
     {"Home", "Private", "Personal", "Residence", "privat", "Privat:", "Privatadresse", "Wohnadresse", "(domicile)",
      "privée", "privé", "personnelle", "personnel", "del domicilio", "de residencia", "particular", "de casa"}},
    {kWorkAddress,
     {"Business", "Work", "Office", "geschäftlich", "dienstlich", "Dienstlich:", "Geschäftsadresse", "Büro", "(bureau)",
      "professionnelle", "professionnel", "travail", "del trabajo", "de trabajo", "trabajo", "de la oficina"}},
    {kOtherAddress, {"Other", "weitere", "weiterer", "weiteres", "weiteres/r", "(autre)", "autre", "otra", "otro"}},
};

// The numbered addresses of a webmail export: "Address 1 - Street".
const std::pair<const char*, Meaning> kNumberedParts[] = {
    {"Street", M::kStreet},      {"Extended Address", M::kExtended}, {"PO Box", M::kPoBox},
    {"City", M::kCity},          {"Region", M::kRegion},             {"Postal Code", M::kPostal},
    {"Country", M::kCountry},    {"Formatted", M::kFormatted},       {"Type", M::kNothing},
    {"Label", M::kNothing},      {"Neighborhood", M::kNothing},
};

std::map<std::string, ColumnMeaning> make_index() {
  std::map<std::string, ColumnMeaning> index;
  auto add = [&](const std::string& name, ColumnMeaning m) { index.emplace(schema::match_key(name), m); };
  for (const Named& n : kNamed)
    for (const char* name : n.names) add(name, n.meaning);
  for (int k = 0; k < kNumberedAddresses; ++k)
    for (const auto& [part, meaning] : kNumberedParts)
      add("Address " + std::to_string(k + 1) + " - " + part, {meaning, kFirstNumberedAddress + k});
  for (const Part& p : kParts) {
    for (const char* name : p.names) {
      add(name, {p.meaning, kFirstPlainAddress});
      for (const Qualifier& q : kQualifiers) {
        for (const char* word : q.words) {
          const std::string w = word, n = name;
          add(w + " " + n, {p.meaning, q.group});
          add(n + " " + w, {p.meaning, q.group});
          if (p.meaning != M::kStreet) continue;
          // "Rue (domicile) 2", "Otra calle 2", "Straße privat 3".
          for (const auto& [digit, line] : {std::pair{"2", M::kStreet2}, std::pair{"3", M::kStreet3}}) {
            add(n + " " + w + " " + digit, {line, q.group});
            add(w + " " + n + " " + digit, {line, q.group});
          }
        }
      }
    }
  }
  return index;
}

bool has(const std::string& key, Names words) {
  for (const char* w : words)
    if (key.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

const ColumnMeaning* column_meaning(std::string_view header) {
  static const std::map<std::string, ColumnMeaning> index = make_index();
  const auto it = index.find(schema::match_key(header));
  return it == index.end() ? nullptr : &it->second;
}

std::string_view address_part_named(std::string_view header) {
  const std::string key = schema::match_key(header);
  if (has(key, {"mail", "web", "url", "www", "messenger", "imaddress", "ipaddress"})) return "";
  if (has(key, {"zip", "postal", "postcode", "plz", "postleitzahl"})) return "postal code";
  if (has(key, {"street", "address", "addr", "strasse", "adresse", "anschrift", "rue", "calle", "direccion",
                "domicilio"}))
    return "street";
  if (has(key, {"city", "town", "stadt", "ville", "ciudad", "localidad"})) return "city";
  return "";
}

}  // namespace tagset::tagdata
