// The people on file whom the rule of the same person takes for a given one, found
// through the name key: the records whose names begin as the person's surname or
// first given name does (stored "Smith, John" or "John Smith" alike), and as its
// initial ("J. Smith"). Only those are read, never the whole file; a close name that
// begins otherwise on both sides ("Cmith") is not found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "schema/app_files.h"
#include "schema/same_person.h"

namespace tagset::schema {

struct OnFile {
  int32_t position = 0;                 // the record's position in NAMES
  Likeness likeness = Likeness::kSame;  // kSame or kPossible
  std::string name, address;            // as stored, trailing blanks cut: for telling the user
};

// The person in the NAMES record buffer (the file open), as the rule compares it.
PersonText person_in_buffer(const NamesFile& n, std::vector<std::string>& storage);
// The person in the data of a NAMES record (as a lookup in the name key hands it
// over), its fields where the record buffer has them.
PersonText person_in_record(const NamesFile& n, const uint8_t* data);

// Every person of NAMES the rule takes for `p`, but the record at `except` (0: none),
// the same ones first, each group in name order. The record buffer is left as it
// was; the file's position is not.
std::vector<OnFile> people_like(const NamesFile& n, const PersonText& p, int32_t except = 0);

}  // namespace tagset::schema
