// tagdata import: every row of a CSV or vCard file checked, then added through SHARE
// and ADD.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "platform/cp437.h"
#include "platform/escaped_text.h"
#include "schema/category_numbers.h"
#include "schema/countries.h"
#include "schema/field_widths.h"
#include "schema/people_on_file.h"
#include "schema/same_person.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/import_bytes.h"
#include "tools/tagdata/import_file.h"
#include "tools/tagdata/on_file.h"
#include "tools/tagdata/person_line.h"
#include "tools/tagdata/rows.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

using platform::escaped;

void fill_record(const Table& t, const Operand record, const Prepared& p) {
  clear(record);
  for (size_t i = 0; i < t.columns.size(); ++i) {
    const Column& c = t.columns[i];
    if (c.kind == ColumnKind::kText) {
      put(c.field, p.text[i]);
    } else if (c.kind == ColumnKind::kPhone) {
      put_real(c.field, static_cast<double>(p.number[i]));
    } else {
      put(c.field, static_cast<int32_t>(p.number[i]));
    }
  }
}

// SHARE for the import: a key file that must be rebuilt is rebuilt as at the
// program's start; a data file that is not there is only noted in `absent`.
bool open_for_import(Io& io, Operand file, std::string_view name, bool* absent) {
  uint16_t e = open_shared(file, false);
  *absent = e == kErrFileNotFound;
  if (e == kErrRebuildKeys) e = open_shared(file, true);
  if (e == kErrNone || *absent) return true;
  io.err << "tagdata: " << name << ": " << error_text(e) << "\n";
  return false;
}

Operand record_of(Which which, const Files& f) {
  return which == Which::kNames ? f.names.record : which == Which::kReturns ? f.ret.record : f.cat.record;
}

// The lowest number after the highest in use, or else the lowest free one; 0 when
// every number is taken.
int next_free_number(const Categories& cats) {
  const int highest = cats.numbers.empty() ? 0 : cats.numbers.rbegin()->first;
  if (highest < schema::kHighestCategory) return highest + 1;
  for (int n = schema::kLowestCategory; n <= schema::kHighestCategory; ++n)
    if (!cats.numbers.count(n)) return n;
  return 0;
}

// Adds the categories that good rows name and no category has, each with the next
// free number; a number or name that another station takes meanwhile is looked up
// again. False (reported) when one cannot be added.
bool add_new_categories(Io& io, const Files& f, std::vector<NewCategory>& made, bool no_file) {
  if (std::none_of(made.begin(), made.end(), [](const NewCategory& c) { return c.used; })) return true;
  if (no_file) {
    if (uint16_t e = open_shared(f.cat.file, true)) {
      io.err << "tagdata: CATEGORY.DAT: " << error_text(e) << "\n";
      return false;
    }
  }
  const Table t = table_of(Which::kCategories, f);
  Categories cats = read_categories(f.cat);
  for (NewCategory& c : made) {
    if (!c.used) continue;
    for (int tries = 0; c.number == 0; ++tries) {
      if (auto it = cats.by_name.find(c.name); it != cats.by_name.end()) {
        c.number = it->second;
        break;
      }
      const int n = next_free_number(cats);
      if (n == 0 || tries > schema::kHighestCategory) {
        io.err << "tagdata: no category number is free for " << escaped(platform::cp437::to_utf8(c.name))
               << "; nothing was imported\n";
        return false;
      }
      Prepared p;
      p.text = {"", c.name};
      p.number = {n, 0};
      fill_record(t, f.cat.record, p);
      files::ADD(f.cat.file);
      if (error_code() == kErrDuplicateKey) {
        cats = read_categories(f.cat);
        continue;
      }
      if (uint16_t e = error_code()) {
        io.err << "tagdata: CATEGORY.DAT: " << error_text(e) << "\n";
        return false;
      }
      c.number = n;
      cats.numbers[n] = 0;
      cats.by_name[c.name] = n;
      io.out << "tagdata: category " << n << " " << escaped(platform::cp437::to_utf8(c.name))
             << " added to CATEGORY.DAT\n";
    }
  }
  return true;
}

// "1 row", "2 rows"; for a vCard file "1 card", "2 cards".
std::string counted(size_t n, bool vcard) {
  return std::to_string(n) + (vcard ? " card" : " row") + (n == 1 ? "" : "s");
}

// Lists `ps` as FILE:LINE: column: message, with what came from the file escaped.
void list_problems(Io& io, const std::string& path, const std::vector<Problem>& ps) {
  for (const Problem& p : ps)
    io.err << escaped(path) << ":" << p.line << ": " << escaped(p.column) << ": " << escaped(p.message) << "\n";
}

// The country and language of the user's locale, as the environment names it.
schema::LocaleParts user_locale() {
  for (const char* name : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return schema::locale_parts(value);
  }
  return {};
}

// What an import skipped and left out, for its last line.
struct Tally {
  size_t blank_rows = 0;  // CSV rows of nothing but empty fields
  size_t no_name = 0, no_address = 0;
  size_t rewritten = 0;   // good entries written in plainer characters
};

struct Written {
  size_t added = 0;
  size_t there = 0;  // rows that are records of the file already
};

// A statement that failed where nothing can: the session ends, nothing is added.
[[noreturn]] void stop_on(Io& io, const Table& t, uint16_t e) {
  io.err << "tagdata: " << t.data_file << ": " << error_text(e) << "\n";
  set_error(kErrNone);
  end_program(kExitAbandoned);
}

// The rows' check against the records on file (see on_file.h). For the names,
// unless duplicates are allowed, each row is looked up under every form of its name
// and a record the rule of the same person takes for the row's person is found too.
class RowsOnFile {
 public:
  RowsOnFile(const Files& f, const Table& t, Operand record, const std::vector<Prepared>& rows, bool by_person) {
    std::vector<size_t> look_rows;
    for (size_t i = 0; i < rows.size(); ++i) {
      look_rows.push_back(i);
      forms_.emplace_back();
      if (!by_person) continue;
      fill_record(t, record, rows[i]);
      std::vector<std::string> storage;
      const schema::PersonText person = schema::person_in_buffer(f.names, storage);
      keys_.push_back(schema::person_key(person));
      const std::vector<std::string> forms = schema::name_forms(person.name);
      for (size_t k = 1; k < forms.size(); ++k) {  // the first is the name as the row has it
        look_rows.push_back(i);
        forms_.push_back(forms[k]);
      }
    }
    auto fill = [this, &f, &t, record, &rows, look_rows](size_t j) {
      poll_interrupt();
      fill_record(t, record, rows[look_rows[j]]);
      if (!forms_[j].empty()) put(f.names.name, forms_[j]);
    };
    OnFileCheck::Person person;
    if (by_person) {
      person = [this, &f](size_t row, const uint8_t* data) {
        return schema::likeness(keys_[row], schema::person_key(schema::person_in_record(f.names, data))) ==
               schema::Likeness::kSame;
      };
    }
    check_ = std::make_unique<OnFileCheck>(schema::KeyedFile{t.file, record, t.key}, rows.size(), look_rows,
                                           std::move(fill), std::move(person));
  }
  RowsOnFile(const RowsOnFile&) = delete;
  RowsOnFile& operator=(const RowsOnFile&) = delete;
  OnFileCheck& check() { return *check_; }

 private:
  std::vector<std::string> forms_;       // by look: the name it puts in the row's place ("": the row's own)
  std::vector<schema::PersonKey> keys_;  // by row, for the rule
  std::unique_ptr<OnFileCheck> check_;
};

// "the same person as record 12: Smith, John | ...; not added ..." for a person row
// whose person is the record at `position` (read into the record buffer).
std::string same_person_as_record(const Files& f, const std::map<int, std::string>& categories, uint32_t position) {
  files::GET(f.names.file, rt().push_long(static_cast<int32_t>(position)));
  const std::string whom = "record " + std::to_string(position) +
                           (error_code() == kErrNone ? ": " + person_line(f.names, categories) : "");
  return "the same person as " + whom + "; not added (--allow-duplicates adds it)";
}

// The person rows that the rule of the same person takes for someone on file, or for
// an earlier row: each is listed with the record or line it matches, and marked in
// `left_out`. A row that is a record of the file exactly, as it stands (an import run
// a second time), stays: the write counts it as there already, without a word.
void leave_out_people_on_file(const Files& f, const Table& t, const std::map<int, std::string>& categories,
                              const std::vector<Prepared>& rows, const OnFileCheck& on_file,
                              std::vector<bool>* left_out, const std::string& kind, std::vector<Problem>* said) {
  struct Earlier {
    std::string name;  // folded
    int line;
    std::string shown;  // the name as the row gives it
  };
  std::map<std::string, std::vector<Earlier>> earlier;  // by address
  for (size_t i = 0; i < rows.size(); ++i) {
    const Prepared& p = rows[i];
    fill_record(t, f.names.record, p);
    std::vector<std::string> storage;
    const schema::PersonText person = schema::person_in_buffer(f.names, storage);
    const schema::PersonKey key = schema::person_key(person);
    std::string why;
    if (!key.address.empty()) {
      for (const Earlier& e : earlier[key.address])
        if (why.empty() && e.name == key.name)
          why = "the same person as line " + std::to_string(e.line) + ": " + e.shown +
                "; not added (--allow-duplicates adds it)";
    }
    if (why.empty() && on_file.person_on_file(i) != 0)
      why = same_person_as_record(f, categories, on_file.person_on_file(i));
    if (!why.empty()) {
      said->push_back({p.line, kind, why});
      (*left_out)[i] = true;
      continue;
    }
    if (!key.address.empty())
      earlier[key.address].push_back({key.name, p.line, platform::cp437::to_utf8(trim_blanks(person.name))});
  }
}

// The rows written in one transaction, so that after a crash or an interruption
// either all of them are in the file or none is. A row that is a record of the file
// already, byte for byte (an import run a second time), is not added again; nor is
// one whose person another station has added meanwhile (listed in `same`).
Written write_rows(Io& io, const Files& f, const Table& t, Operand record, const std::vector<Prepared>& rows,
                   const std::vector<bool>& left_out, OnFileCheck& on_file, bool looked_up,
                   const std::map<int, std::string>& categories, bool vcard, std::vector<Problem>* late,
                   std::vector<Problem>* same) {
  Written w;
  if (!looked_up) {
    if (uint16_t e = on_file.look_up()) stop_on(io, t, e);
  }
  const bool progress = rows.size() >= kProgressFrom;
  files::START_TRANSACTION(t.file);
  if (uint16_t e = on_file.confirm()) stop_on(io, t, e);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Prepared& p = rows[i];
    poll_interrupt();  // ends the session: the transaction is dropped, nothing is added
    if (left_out[i]) continue;
    if (on_file.on_file(i)) {
      ++w.there;
      continue;
    }
    if (const uint32_t person = on_file.person_on_file(i)) {
      same->push_back({p.line, vcard ? "card" : "row", same_person_as_record(f, categories, person)});
      continue;
    }
    fill_record(t, record, p);
    files::ADD(t.file);
    if (error_code() == kErrDuplicateKey) {
      // Another station added the same category number or name since the check.
      late->push_back({p.line, vcard ? "card" : "row", "creates a duplicate key: added meanwhile by another station"});
      continue;
    }
    ++w.added;
    if (progress && (i + 1) % 1000 == 0) io.err << "tagdata: " << i + 1 << " of " << counted(rows.size(), vcard) << " done\n";
  }
  if (progress) io.err << "tagdata: saving " << w.added << " records to " << t.data_file << "\n";
  files::COMMIT(t.file);
  say_when_stopped("the " + std::to_string(w.added) + " records it added were saved");
  return w;
}

// The rows that passed the checks, and what the check against the file found.
struct Checked {
  std::vector<Prepared> rows;
  std::vector<bool> left_out;  // by row: a person on file already, or in an earlier row
  std::vector<Problem> same;   // those rows, listed
  std::map<int, std::string> categories;  // the categories' names, for the listing
  std::unique_ptr<RowsOnFile> on_file;
};

// The write step: the checked rows added in one transaction (a data file that is not
// there yet is made first, and only when there is something to add); the problems found
// so far and the rows another station's adds made duplicates are listed. Returns the
// exit code.
int add_rows(Io& io, const Files& f, const Table& t, Which which, Checked& c, bool absent,
             std::vector<Problem>& problems, size_t bad_rows, const Tally& tally, const std::string& path,
             bool vcard) {
  Written w;
  std::vector<Problem> late;
  std::vector<Problem>& same = c.same;
  const bool none = std::all_of(c.left_out.begin(), c.left_out.end(), [](bool out) { return out; });
  if (!(absent && none)) {
    if (absent) {
      if (uint16_t e = open_shared(t.file, true)) {
        io.err << "tagdata: " << t.data_file << ": " << error_text(e) << "\n";
        return 1;
      }
    }
    w = write_rows(io, f, t, record_of(which, f), c.rows, c.left_out, c.on_file->check(), !absent, c.categories,
                   vcard, &late, &same);
    files::CLOSE(t.file);
  }
  std::stable_sort(same.begin(), same.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
  list_problems(io, path, same);
  problems.insert(problems.end(), late.begin(), late.end());
  list_problems(io, path, problems);
  io.out << "tagdata: " << w.added << (w.added == 1 ? " record" : " records") << " added to " << t.data_file;
  if (tally.blank_rows)
    io.out << " (" << tally.blank_rows << " empty " << (tally.blank_rows == 1 ? "row" : "rows") << " skipped)";
  const size_t skipped = tally.no_name + tally.no_address;
  if (skipped) {
    io.out << " (" << counted(skipped, vcard) << " skipped:";
    if (tally.no_address) io.out << " " << tally.no_address << " without an address";
    if (tally.no_name) io.out << (tally.no_address ? "," : "") << " " << tally.no_name << " without a name";
    io.out << ")";
  }
  if (tally.rewritten) io.out << " (" << tally.rewritten << " written in plainer characters)";
  if (w.there)
    io.out << " (" << counted(w.there, vcard) << (w.there == 1 ? " is" : " are")
           << " in the file already, as they stand: not added again)";
  if (!same.empty())
    io.out << " (" << counted(same.size(), vcard) << (same.size() == 1 ? " is a person" : " are people")
           << " on file already or in an earlier row: not added, listed above)";
  io.out << "\n";
  if (!problems.empty()) {
    const size_t refused = bad_rows + late.size();
    io.err << "tagdata: " << counted(refused, vcard) << (refused == 1 ? " was" : " were") << " not imported\n";
    return 1;
  }
  return 0;
}

}  // namespace

int import_command(Io& io, Which which, const std::string& path, const ImportOptions& options) {
  std::string bytes, why;
  if (!read_import_bytes(path, &bytes, &why)) {
    io.err << "tagdata: " << escaped(why) << "\n";
    return 1;
  }
  const bool skip_bad = options.skip_bad;
  const schema::LocaleParts locale = user_locale();
  CheckOptions check;
  check.create_categories = options.create_categories;
  check.strict = options.strict;
  check.home_country = !options.home_country.empty() ? options.home_country
                       : !locale.country.empty()    ? locale.country
                                                    : "US";
  check.language = locale.language.empty() ? "en" : locale.language;

  auto report = [&](const std::vector<Problem>& ps) { list_problems(io, path, ps); };

  return run_with_files(io, [&](const Files& f) {
    say_when_stopped("nothing was imported");
    const Table t = table_of(which, f);
    ImportFile file = read_import_file(t, bytes, options);
    std::vector<Problem> problems = file.file_problems;
    if (!problems.empty()) {
      report(problems);
      io.err << "tagdata: nothing was imported\n";
      return 1;
    }
    if (!file.left_out.empty()) {
      io.err << "tagdata: " << escaped(path) << ": columns left out:";
      for (size_t i = 0; i < file.left_out.size(); ++i) io.err << (i ? ", " : " ") << escaped(file.left_out[i]);
      io.err << "\n";
    }

    // A file that is not there yet is made only when there is something to write.
    bool absent = false, no_categories = false;
    if (!open_for_import(io, t.file, t.data_file, &absent)) return 1;
    if (which == Which::kNames && !open_for_import(io, f.cat.file, "CATEGORY.DAT", &no_categories)) return 1;
    Categories cats;
    if (which != Which::kReturns && !(which == Which::kNames ? no_categories : absent)) cats = read_categories(f.cat);

    check.kind = file.vcard ? "card" : "row";
    RowChecker checker(t, cats, check);
    std::vector<Prepared> good;
    std::vector<Problem> notes = file.notes;
    problems = file.bad;
    size_t bad_rows = file.bad_rows;
    Tally tally;
    tally.blank_rows = file.blank_rows;
    for (const Entry& e : file.entries) {
      Prepared p;
      switch (checker.check(e, &p, &problems, &notes)) {
        case Verdict::kGood: good.push_back(std::move(p)); break;
        case Verdict::kBad: ++bad_rows; break;
        case Verdict::kSkipped: ++(trim_white_space(e.values[0]).empty() ? tally.no_name : tally.no_address); break;
      }
    }
    tally.rewritten = checker.rewritten();
    std::stable_sort(notes.begin(), notes.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    report(notes);
    if (!checker.unknown_categories().empty()) {
      // Names that --create-categories would make, and names too long to be made.
      std::string can, cannot;
      for (const auto& [name, uses] : checker.unknown_categories()) {
        std::string& to = name.size() > schema::kCategoryNameWidth ? cannot : can;
        to += (to.empty() ? " " : ", ") + escaped(platform::cp437::to_utf8(name)) + " (" + std::to_string(uses) +
              (uses == 1 ? " entry)" : " entries)");
      }
      if (!can.empty()) io.err << "tagdata: no category is named" << can << "; left out (--create-categories makes them)\n";
      if (!cannot.empty())
        io.err << "tagdata: no category is named" << cannot << "; left out (a category name has at most "
               << int{schema::kCategoryNameWidth} << " characters)\n";
    }
    std::vector<Problem> no_number;
    checker.check_new_categories(&no_number);
    if (!no_number.empty()) {
      report(no_number);
      io.err << "tagdata: nothing was imported\n";
      return 1;
    }
    if (bad_rows != 0 && !skip_bad) {
      report(problems);
      io.err << "tagdata: " << counted(bad_rows, file.vcard) << (bad_rows == 1 ? " has" : " have")
             << " problems; nothing was imported\n";
      return 1;
    }

    Checked c;
    c.rows = std::move(good);
    c.left_out.assign(c.rows.size(), false);
    const bool by_person = which == Which::kNames && !options.allow_duplicates;
    c.on_file = std::make_unique<RowsOnFile>(f, t, record_of(which, f), c.rows, by_person);
    if (!absent) {
      if (uint16_t e = c.on_file->check().look_up()) stop_on(io, t, e);
    }
    if (which == Which::kNames && !no_categories) c.categories = category_names(f.cat);
    if (by_person) {
      leave_out_people_on_file(f, t, c.categories, c.rows, c.on_file->check(), &c.left_out, check.kind, &c.same);
      // A category made only for a row left out is not made.
      for (NewCategory& n : checker.new_categories()) n.used = false;
      for (size_t i = 0; i < c.rows.size(); ++i)
        for (int64_t n : c.rows[i].number)
          if (n < 0 && !c.left_out[i]) checker.new_categories()[static_cast<size_t>(-1 - n)].used = true;
    }
    if (!add_new_categories(io, f, checker.new_categories(), no_categories)) return 1;
    const std::vector<NewCategory>& made = checker.new_categories();
    if (which == Which::kNames && std::any_of(made.begin(), made.end(), [](const NewCategory& n) { return n.used; }))
      c.categories = category_names(f.cat);  // with the ones just made, for a row found late
    for (Prepared& p : c.rows)
      for (int64_t& n : p.number)
        if (n < 0 && t.which == Which::kNames) n = checker.new_categories()[static_cast<size_t>(-1 - n)].number;

    return add_rows(io, f, t, which, c, absent, problems, bad_rows, tally, path, file.vcard);
  });
}

}  // namespace tagset::tagdata
