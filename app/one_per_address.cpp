#include "app/one_per_address.h"

#include <vector>

#include "app/globals.h"
#include "schema/people_on_file.h"
#include "schema/same_person.h"

namespace tagset::app {

bool OnePerAddress::next() {
  while (people_.next()) {
    std::vector<std::string> storage;
    const std::string address = schema::address_key(schema::person_in_buffer(G.names, storage));
    if (address.empty() || addresses_.insert(address).second) return true;
  }
  return false;
}

}  // namespace tagset::app
