/*
 * Turns a record number into a made-up person by hashing, and writes such people to a data file in
 * bulk. person() hashes the number with a different salt for each group of fields and peels
 * choices off the hash by remainder and division. put_person() lays the result out in the
 * station's NAMES buffer, and write_files() copies that buffer, behind a status prefix, into
 * NAMES.DAT. The data file must be created before records are appended, and its header is patched
 * last, once they are all written.
 */
#include "bench/people.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/station.h"
#include "files/data_format.h"
#include "files/statements.h"
#include "platform/bytes.h"

namespace tagset::bench {

namespace {

const char* const kSurnames[] = {
    "Smith",    "Johnson",  "Williams", "Brown",    "Jones",     "Garcia",   "Miller",   "Davis",    "Rodriguez",
    "Martinez", "Hernandez", "Lopez",   "Gonzalez", "Wilson",    "Anderson", "Thomas",   "Taylor",   "Moore",
    "Jackson",  "Martin",   "Lee",      "Perez",    "Thompson",  "White",    "Harris",   "Sanchez",  "Clark",
    "Ramirez",  "Lewis",    "Robinson", "Walker",   "Young",     "Allen",    "King",     "Wright",   "Scott",
    "Torres",   "Nguyen",   "Hill",     "Flores",   "Green",     "Adams",    "Nelson",   "Baker",    "Hall",
    "Rivera",   "Campbell", "Mitchell", "Carter",   "Roberts",   "Gomez",    "Phillips", "Evans",    "Turner",
    "Diaz",     "Parker",   "Cruz",     "Edwards",  "Collins",   "Reyes",    "Stewart",  "Morris",   "Morales",
    "Murphy",   "Cook",     "Rogers",   "Gutierrez", "Ortiz",    "Morgan",   "Cooper",   "Peterson", "Bailey",
    "Reed",     "Kelly",    "Howard",   "Ramos",    "Kim",       "Cox",      "Ward",     "Richardson", "Watson",
    "Brooks",   "Chavez",   "Wood",     "James",    "Bennett",   "Gray",     "Mendoza",  "Ruiz",     "Hughes",
    "Price",    "Alvarez",  "Castillo", "Sanders",  "Patel",     "Myers",    "Long",     "Ross",     "Foster"};
const char* const kFirst[] = {"James", "Mary",   "Robert", "Patricia", "John",    "Jennifer", "Michael", "Linda",
                              "David", "Elizabeth", "William", "Barbara", "Richard", "Susan", "Joseph",  "Jessica",
                              "Thomas", "Sarah", "Charles", "Karen",   "Chris",   "Lisa",     "Daniel",  "Nancy",
                              "Matthew", "Betty", "Anthony", "Sandra", "Mark",    "Ashley",   "Donald",  "Kim",
                              "Steven", "Emily", "Paul",    "Donna",   "Andrew",  "Michelle", "Joshua",  "Carol"};
const char* const kStreets[] = {"Main St", "Oak Ave",  "Maple Dr",  "Cedar Ln",  "Elm St",   "Pine Rd",
                                "Lake Dr", "Hill St",  "Park Ave",  "Mill Rd",   "River Rd", "Church St",
                                "High St", "Ridge Rd", "Sunset Blvd", "Spring St", "Forest Ave", "Willow Way"};
const char* const kCities[] = {"Springfield", "Dayton",  "Ames",    "Reno",     "Madison", "Salem",
                               "Fairview",    "Georgetown", "Clinton", "Franklin", "Greenville", "Bristol"};
const char* const kStates[] = {"IL", "OH", "IA", "NV", "WI", "OR", "TN", "KY", "GA", "PA", "NY", "TX"};

// Takes one choice off h as a digit in base N and leaves the quotient for the next draw. With the
// 99 surnames, h = 205 gives index 7, "Davis", and h becomes 2. The order of calls therefore
// decides the result: moving or adding a draw changes every later one from the same h.
template <size_t N>
const char* pick(const char* const (&list)[N], uint64_t& h) {
  const char* s = list[h % N];
  h /= N;
  return s;
}

// A well-mixed 64-bit value of n and a salt.
uint64_t mix(uint64_t n, uint64_t salt) {
  // Odd multipliers and xor-shifts can each be undone, so for one salt two different n never give
  // the same value.
  uint64_t x = n * 0x9E3779B97F4A7C15ULL + salt;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 29;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 32);
}

}  // namespace

Person person(uint32_t n) {
  Person p;
  uint64_t h = mix(n, 1);
  const std::string surname = pick(kSurnames, h);
  const std::string first = pick(kFirst, h);
  const char initial = static_cast<char>('A' + h % 26);
  h /= 26;
  // Most names are "Surname, First I."; one in ten is a firm, stored as it is written.
  if (h % 10 == 0)
    p.name = surname + " & " + pick(kSurnames, h) + " Co.";
  else
    p.name = surname + ", " + first + " " + initial + ".";
  h = mix(n, 2);
  p.address = std::to_string(1 + h % 9899) + " " + pick(kStreets, h);
  // About one person in four gets an apartment. The division drops the part just tested: h = 12
  // passes, 12 / 4 = 3, and the text is "Apt 4". For the others address1 stays empty.
  if (h % 4 == 0) p.address1 = "Apt " + std::to_string(1 + h / 4 % 400);
  h = mix(n, 3);
  p.city = pick(kCities, h);
  // Drawn separately from the city, so the pairs need not exist.
  p.state = pick(kStates, h);
  char zip[8];
  // Padded to five digits, so 42 becomes "00042".
  std::snprintf(zip, sizeof zip, "%05u", static_cast<unsigned>(h % 100000));
  p.zip = zip;
  h = mix(n, 4);
  // Ten digits, from 2000000000 to 9999999998, which is too large for 32 bits.
  p.phone = static_cast<int64_t>(2000000000 + h % 7999999999ULL);
  // Each of the six fields holds a category every other time: 1 - (1 - 1/40)^6 of
  // the people are in category 1.
  h = mix(n, 5);
  for (int& c : p.cats) {
    // The lowest bit says whether the field is filled and the rest picks the category. For h = 87
    // the bit is set, 43 % 20 = 3 gives category 4, and 87 / 40 = 2 leaves the next field empty.
    // Two fields may hold the same category.
    c = h % 2 ? static_cast<int>(1 + (h >> 1) % kCategories) : 0;
    h /= 2 * kCategories;
  }
  return p;
}

void put_person(const Station& st, const Person& p) {
  // The same buffer serves one person after another, so it is cleared before the fields are
  // filled.
  clear(st.names.record);
  put(st.names.name, p.name);
  put(st.names.address, p.address);
  put(st.names.address1, p.address1);
  put(st.names.city, p.city);
  put(st.names.state, p.state);
  put(st.names.zip, p.zip);
  // A double holds a ten-digit whole number exactly.
  put_real(st.names.phone, static_cast<double>(p.phone));
  for (int i = 0; i < 6; ++i) put(st.names.cat[i], p.cats[i]);
}

void write_files(uint32_t records) {
  Station st;
  for (const char* f : {"NAMES.DAT", "NAMES.K01", "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02", "RET_ADDR.DAT",
                        "RET_ADDR.K01"})
    std::remove(f);
  files::CREATE(st.categories.file);
  st.check("CREATE CATEGORY");
  // Covers each number person() can put in a category field.
  for (int c = 1; c <= kCategories; ++c) {
    clear(st.categories.record);
    put(st.categories.cat_no, c);
    put(st.categories.category, "Group " + std::to_string(c));
    files::ADD(st.categories.file);
    st.check("ADD CATEGORY");
  }
  files::CLOSE(st.categories.file);
  files::CREATE(st.returns.file);
  st.check("CREATE RET_ADDR");
  files::CLOSE(st.returns.file);
  files::CREATE(st.names.file);
  st.check("CREATE NAMES");
  files::CLOSE(st.names.file);
  // CREATE made this key file for an empty NAMES.DAT; the records appended below bypass it, so the
  // keys have to be built afterwards.
  std::remove("NAMES.K01");

  // The records are built in the NAMES record buffer, field by field as the program
  // stores them, and appended to the file in large writes.
  FILE* f = std::fopen("NAMES.DAT", "r+b");
  // Kept in memory until the end, so that header bytes not patched below go back as CREATE wrote
  // them.
  uint8_t hdr[files::kHeaderSize];
  if (f == nullptr || std::fread(hdr, 1, sizeof hdr, f) != sizeof hdr) std::exit(1);
  std::fseek(f, 0, SEEK_END);
  // Resolved once: the loop rereads the same memory after each put_person().
  const Ref record = st.runtime->resolve(st.names.record, Access::kRead);
  std::vector<uint8_t> out;
  for (uint32_t n = 1; n <= records; ++n) {
    put_person(st, person(n));
    const uint8_t prefix[files::kPrefixSize] = {files::kStatusAdded, 0, 0, 0, 0};
    out.insert(out.end(), prefix, prefix + files::kPrefixSize);
    out.insert(out.end(), record.data, record.data + record.size);
    // Writes out at 1 MiB or at the last record, so no remainder is left behind. With 0 records
    // the loop never runs and only the header is rewritten.
    if (out.size() >= (1u << 20) || n == records) {
      if (std::fwrite(out.data(), 1, out.size(), f) != out.size()) std::exit(1);
      out.clear();
    }
  }
  // live_records() in share_bench.cpp reads this count of record slots at offset 5.
  put_u32(hdr + 5, records);
  put_u32(hdr + 25, records);
  put_u32(hdr + 29, records ? 1 : 0);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(hdr, 1, sizeof hdr, f);
  std::fclose(f);
}

}  // namespace tagset::bench
