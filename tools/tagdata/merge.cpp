// tagdata merge KEEP DROP: two records of one person made one, in one transaction.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "schema/category_numbers.h"
#include "schema/people_on_file.h"
#include "schema/same_person.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/person_line.h"

namespace tagset::tagdata {

namespace {

struct Person {
  std::string line;
  schema::PersonKey key;
  std::vector<int> categories;
};

bool read_person(const Files& f, int32_t record, const std::map<int, std::string>& names, Person* p) {
  files::GET(f.names.file, rt().push_long(record));
  if (error_code() != kErrNone) return false;
  std::vector<std::string> storage;
  p->key = schema::person_key(schema::person_in_buffer(f.names, storage));
  p->line = person_line(f.names, names);
  p->categories.clear();
  for (Operand c : f.names.cat)
    if (const int no = get_long(c); no != 0) p->categories.push_back(no);
  return true;
}

// What a failed PUT or DELETE means to the user; the transaction is dropped.
int refused(Io& io, const Files& f, int32_t record) {
  const uint16_t e = error_code();
  files::ROLLBACK(f.names.file);
  io.err << "tagdata: record " << record << ": "
         << (e == kErrRecordNotAvailable ? "being changed at a station just now; try again" : error_text(e))
         << "; nothing was merged\n";
  return 1;
}

}  // namespace

int merge_command(Io& io, int32_t keep, int32_t drop, bool anyway) {
  return run_with_files(io, [&](const Files& f) {
    std::map<int, std::string> names;
    if (!open_people(io, f, &names)) return 1;
    files::START_TRANSACTION(f.names.file);
    Person kept, dropped;
    for (const auto& [record, p] : {std::pair{keep, &kept}, std::pair{drop, &dropped}}) {
      if (!read_person(f, record, names, p)) {
        files::ROLLBACK(f.names.file);
        io.err << "tagdata: record " << record << " is no person in NAMES.DAT; nothing was merged\n";
        return 1;
      }
    }
    if (!anyway && schema::likeness(kept.key, dropped.key) == schema::Likeness::kDifferent) {
      files::ROLLBACK(f.names.file);
      io.err << "tagdata: record " << keep << " (" << kept.line << ") and record " << drop << " (" << dropped.line
             << ") are not the same person, by name and address; nothing was merged (--anyway merges them)\n";
      return 1;
    }
    std::vector<int> both = kept.categories, left_out;
    for (int no : dropped.categories) {
      if (std::find(both.begin(), both.end(), no) != both.end()) continue;
      (both.size() < schema::kCategoriesPerPerson ? both : left_out).push_back(no);
    }
    files::GET(f.names.file, rt().push_long(keep));
    for (size_t i = 0; i < f.names.cat.size(); ++i) put(f.names.cat[i], i < both.size() ? both[i] : 0);
    const std::string merged = person_line(f.names, names);
    files::PUT(f.names.file);
    if (error_code() != kErrNone) return refused(io, f, keep);
    files::GET(f.names.file, rt().push_long(drop));
    files::DELETE(f.names.file);
    if (error_code() != kErrNone) return refused(io, f, drop);
    files::COMMIT(f.names.file);
    files::CLOSE(f.names.file);
    io.out << "tagdata: record " << keep << " kept: " << merged << "\n"
           << "tagdata: record " << drop << " deleted: " << dropped.line << "\n";
    if (!left_out.empty())
      io.err << "tagdata: a person is in six categories at most: record " << drop << "'s "
             << categories_text(left_out, names) << (left_out.size() == 1 ? " was" : " were")
             << " left out (record " << keep << " keeps its own first)\n";
    return 0;
  });
}

}  // namespace tagset::tagdata
