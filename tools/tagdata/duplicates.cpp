// tagdata duplicates: the groups of people on file whom the rule of the same person
// takes for one, in memory bounded whatever the file's size: every person's address
// key and folded name are sorted through a temporary file, and only the people at
// one address are compared with each other.
#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "schema/people_on_file.h"
#include "schema/same_person.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/person_line.h"
#include "tools/tagdata/spilled_sort.h"

namespace tagset::tagdata {

namespace {

// The people at one address with more distinct names than this are only grouped by
// equal names: comparing each with each would take too long.
constexpr size_t kCompareAtMost = 2000;
constexpr char kApart = '\x01';  // below every character of a folded key

struct AtAddress {
  std::string name;  // folded
  int32_t position;
};

// The sort entry: address key, folded name, record position (big-endian, so that
// equal people keep their record order).
std::string entry_of(const schema::PersonKey& k, int32_t position) {
  std::string e = k.address;
  e += kApart;
  e += k.name;
  e += kApart;
  for (int shift = 24; shift >= 0; shift -= 8) e += static_cast<char>((position >> shift) & 0xFF);
  return e;
}

AtAddress person_of(const std::string& entry, std::string* address) {
  const size_t a = entry.find(kApart);
  const size_t b = entry.find(kApart, a + 1);
  *address = entry.substr(0, a);
  int32_t position = 0;
  for (size_t i = b + 1; i < entry.size(); ++i) position = (position << 8) | static_cast<uint8_t>(entry[i]);
  return {entry.substr(a + 1, b - a - 1), position};
}

struct Groups {
  size_t exact = 0, possible = 0, people = 0, crowded = 0;
};

// The groups among the people at one address (in name order): names close to each
// other join one group, as far as the chain of close names reaches.
void group_address(Io& io, const Files& f, const std::map<int, std::string>& categories,
                   const std::string& address, const std::vector<AtAddress>& here, Groups* g) {
  std::vector<std::string> names;
  for (const AtAddress& p : here)
    if (names.empty() || names.back() != p.name) names.push_back(p.name);
  std::vector<size_t> root(names.size());
  std::iota(root.begin(), root.end(), 0);
  const auto find = [&root](size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  if (names.size() <= kCompareAtMost) {
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j)
        if (schema::names_close(names[i], names[j])) root[find(j)] = find(i);
  } else {
    ++g->crowded;
  }
  std::map<size_t, std::vector<const AtAddress*>> members;
  for (const AtAddress& p : here)
    members[find(static_cast<size_t>(std::lower_bound(names.begin(), names.end(), p.name) - names.begin()))]
        .push_back(&p);
  for (const auto& [group, people] : members) {
    if (people.size() < 2) continue;
    const std::string& first = people.front()->name;
    const bool exact =
        std::all_of(people.begin(), people.end(), [&first](const AtAddress* p) { return p->name == first; });
    ++(exact ? g->exact : g->possible);
    g->people += people.size();
    io.out << (exact ? "exact" : "possible") << ": " << people.size() << " records at " << address << "\n";
    for (const AtAddress* p : people) {
      files::GET(f.names.file, rt().push_long(p->position));
      io.out << "  record " << p->position << ": "
             << (error_code() == kErrNone ? person_line(f.names, categories) : "(gone meanwhile)") << "\n";
    }
  }
}

}  // namespace

int duplicates_command(Io& io) {
  return run_with_files(io, [&](const Files& f) {
    std::map<int, std::string> categories;
    if (!open_people(io, f, &categories)) return 1;

    SpilledSort sort;
    size_t read = 0;
    // In name order: the key leaves out only people without a name, who are nobody's
    // duplicate, and the walk through it reads ahead.
    files::SET(f.names.name_key);
    for (;;) {
      poll_interrupt();
      files::NEXT(f.names.file);
      if (error_code() != kErrNone) break;
      if (++read % 100000 == 0) io.err << "tagdata: " << read << " people read\n";
      std::vector<std::string> storage;
      const schema::PersonKey k = schema::person_key(schema::person_in_buffer(f.names, storage));
      if (k.address.empty() || k.name.empty()) continue;
      if (!sort.add(entry_of(k, files::POINTER(f.names.file)))) break;
    }
    if (!sort.finish()) {
      io.err << "tagdata: " << sort.error() << "\n";
      return 1;
    }
    if (read >= kProgressFrom) io.err << "tagdata: " << read << " people read and sorted by address\n";

    Groups g;
    std::string entry, address, current;
    std::vector<AtAddress> here;
    const auto flush = [&] {
      if (here.size() >= 2) group_address(io, f, categories, current, here, &g);
      here.clear();
    };
    while (sort.next(&entry)) {
      poll_interrupt();
      const AtAddress p = person_of(entry, &address);
      if (address != current) {
        flush();
        current = address;
      }
      here.push_back(p);
    }
    if (!sort.error().empty()) {
      io.err << "tagdata: " << sort.error() << "\n";
      return 1;
    }
    flush();
    files::CLOSE(f.names.file);
    io.out << "tagdata: " << (g.exact + g.possible) << " groups (" << g.exact << " exact, " << g.possible
           << " possible) of " << g.people << " records among " << read << " people";
    if (g.exact + g.possible != 0) io.out << "; tagdata merge KEEP DROP makes two records one";
    io.out << "\n";
    if (g.crowded != 0)
      io.err << "tagdata: at " << g.crowded << (g.crowded == 1 ? " address" : " addresses") << " more than "
             << kCompareAtMost << " names: only equal names were grouped there\n";
    return 0;
  });
}

}  // namespace tagset::tagdata
