// tagdata import: every row of a CSV file checked, then added through SHARE and ADD.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/label_lines.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/cp437.h"
#include "tools/tagdata_commands.h"
#include "tools/tagdata_csv.h"
#include "tools/tagdata_text.h"

namespace tagset::tagdata {

namespace {

constexpr uint16_t kDuplicateKey = 40;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kMustRebuild = 46;
constexpr int kMaxCategory = 98;

struct Problem {
  int line;
  std::string column;
  std::string message;
};

// One row made ready for its record: a value for every column of the table.
struct Prepared {
  int line = 0;
  std::vector<std::string> text;  // code page 437, trailing blanks cut
  std::vector<int64_t> number;    // phone and category numbers
};

// The categories in the file when the import starts, by number and by name.
struct Categories {
  std::map<int, int> numbers;  // number -> line that adds it (0: in the file)
  std::map<std::string, int> names;
};

Categories read_categories(const schema::CategoryFile& cat) {
  Categories c;
  files::SET(cat.file);
  for (;;) {
    files::NEXT(cat.file);
    if (error_code() != 0) break;
    c.numbers[get_long(cat.cat_no)] = 0;
    c.names[upper_ascii(trim(get_text(cat.category)))] = 0;
  }
  return c;
}

std::string where(int line) { return line == 0 ? "in the file" : "on line " + std::to_string(line); }

class RowChecker {
 public:
  RowChecker(const Table& t, Categories& cats) : t_(t), cats_(cats) {}

  // Checks one row (fields by table column, "" for columns the CSV lacks); false with
  // its problems added to `problems`.
  bool check(int line, const std::vector<std::string>& fields, Prepared* p, std::vector<Problem>* problems) {
    const size_t before = problems->size();
    p->line = line;
    p->text.assign(t_.columns.size(), "");
    p->number.assign(t_.columns.size(), 0);
    for (size_t i = 0; i < t_.columns.size(); ++i) {
      const Column& c = t_.columns[i];
      auto fail = [&](std::string m) { problems->push_back({line, std::string(c.name), std::move(m)}); };
      std::string text, why;
      if (!utf8_to_cp437(fields[i], &text, &why)) {
        fail(why);
        continue;
      }
      switch (c.kind) {
        case ColumnKind::kText: {
          // As the forms take them: left-justified, the name of a person with the blank
          // after its comma.
          text = trim(text);
          if (i == 0 && t_.which == Which::kNames) text = trim_right(app::normalised_name(text, text.size() + 1));
          if (t_.which == Which::kCategories) text = upper_ascii(text);
          if (text.size() > c.width) {
            fail("too long: " + std::to_string(text.size()) + " characters, at most " + std::to_string(c.width));
          }
          p->text[i] = text;
          break;
        }
        case ColumnKind::kPhone: {
          const std::string digits = trim(text);
          if (!digits.empty() && (!all_digits(digits) || digits.size() > c.width)) {
            fail("a phone number is 0 to 11 digits");
          } else {
            p->number[i] = digits.empty() ? 0 : std::stoll(digits);
          }
          break;
        }
        case ColumnKind::kCategoryRef:
        case ColumnKind::kCategoryNumber: {
          const std::string digits = trim(text);
          const bool ref = c.kind == ColumnKind::kCategoryRef;
          if (digits.empty() && ref) break;
          const int lowest = ref ? 0 : 1;
          const int n = all_digits(digits) && digits.size() <= 3 ? std::stoi(digits) : -1;
          if (n < lowest || n > kMaxCategory) {
            fail("a category number is " + std::to_string(lowest) + " to " + std::to_string(kMaxCategory));
          } else if (ref && n != 0 && !cats_.numbers.count(n)) {
            fail("there is no category " + std::to_string(n));
          } else {
            p->number[i] = n;
          }
          break;
        }
      }
    }
    if (t_.which == Which::kCategories && problems->size() == before) check_category(p, problems);
    // The second address line moves up into an empty first one.
    if (t_.which != Which::kCategories && p->text[1].empty()) std::swap(p->text[1], p->text[2]);
    return problems->size() == before;
  }

 private:
  void check_category(Prepared* p, std::vector<Problem>* problems) {
    const int n = static_cast<int>(p->number[0]);
    const std::string& name = p->text[1];
    const size_t before = problems->size();
    if (auto it = cats_.numbers.find(n); it != cats_.numbers.end()) {
      problems->push_back(
          {p->line, "number", "category " + std::to_string(n) + " already exists " + where(it->second)});
    }
    if (name.empty()) {
      problems->push_back({p->line, "name", "a category needs a name"});
    } else if (auto it = cats_.names.find(name); it != cats_.names.end()) {
      problems->push_back(
          {p->line, "name", "the name " + platform::cp437::to_utf8(name) + " is already used " + where(it->second)});
    }
    // Later rows are checked against this one only when it goes in.
    if (problems->size() == before) {
      cats_.numbers[n] = p->line;
      cats_.names[name] = p->line;
    }
  }

  const Table& t_;
  Categories& cats_;
};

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
  *absent = e == kFileNotFound;
  if (e == kMustRebuild) e = open_shared(file, true);
  if (e == 0 || *absent) return true;
  io.err << "tagdata: " << name << ": " << error_text(e) << "\n";
  return false;
}

Operand record_of(Which which, const Files& f) {
  return which == Which::kNames ? f.names.record : which == Which::kReturns ? f.ret.record : f.cat.record;
}

struct Written {
  size_t added = 0;
  size_t there = 0;  // rows that are records of the file already
};

// The write step: every row added in one transaction, so that after a crash or an
// interruption either all of them are in the file or none is. A row that is a
// record of the file already, byte for byte (an import run a second time), is not
// added again.
Written write_rows(Io& io, const Table& t, Operand record, const std::vector<Prepared>& rows,
                   std::vector<Problem>* late) {
  Written w;
  std::set<std::string> existing;
  files::SET(t.file);
  for (;;) {
    files::NEXT(t.file);
    if (error_code() != 0) break;
    existing.insert(get_text(record));
  }
  const bool progress = rows.size() >= kProgressFrom;
  files::START_TRANSACTION(t.file);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Prepared& p = rows[i];
    poll_interrupt();  // ends the session: the transaction is dropped, nothing is added
    fill_record(t, record, p);
    if (existing.count(get_text(record))) {
      ++w.there;
      continue;
    }
    files::ADD(t.file);
    if (error_code() == kDuplicateKey) {
      // Another station added the same category number or name since the check.
      late->push_back({p.line, "row", "creates a duplicate key: added meanwhile by another station"});
      continue;
    }
    ++w.added;
    if (progress && (i + 1) % 1000 == 0) io.err << "tagdata: " << i + 1 << " of " << rows.size() << " rows done\n";
  }
  if (progress) io.err << "tagdata: saving " << w.added << " records to " << t.data_file << "\n";
  files::COMMIT(t.file);
  return w;
}

}  // namespace

int import_command(Io& io, Which which, const std::string& path, bool skip_bad) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    io.err << "tagdata: cannot read " << path << "\n";
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<CsvProblem> csv_problems;
  const std::vector<CsvRow> rows = read_csv(text, &csv_problems);

  auto report = [&](const std::vector<Problem>& ps) {
    for (const Problem& p : ps) io.err << path << ":" << p.line << ": " << p.column << ": " << p.message << "\n";
  };

  return run_with_files(io, [&](const Files& f) {
    const Table t = table_of(which, f);
    std::vector<Problem> problems;
    for (const CsvProblem& p : csv_problems) problems.push_back({p.line, "row", p.message});
    // The header: every column named once, known, and the required ones there.
    std::vector<int> source(t.columns.size(), -1);  // table column -> CSV field
    if (rows.empty()) {
      problems.push_back({1, "header", "the file is empty; the first row must name the columns"});
    } else {
      const CsvRow& h = rows.front();
      for (size_t k = 0; k < h.fields.size(); ++k) {
        const std::string name = trim(h.fields[k]);
        std::string lower = name;
        for (char& c : lower)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        size_t i = 0;
        while (i < t.columns.size() && t.columns[i].name != lower) ++i;
        if (i == t.columns.size()) {
          problems.push_back({h.line, name, "not a column of " + std::string(t.word)});
        } else if (source[i] >= 0) {
          problems.push_back({h.line, name, "named twice"});
        } else {
          source[i] = static_cast<int>(k);
        }
      }
      for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].required && source[i] < 0)
          problems.push_back({h.line, std::string(t.columns[i].name), "the header lacks this column"});
    }
    if (!problems.empty()) {
      report(problems);
      io.err << "tagdata: nothing was imported\n";
      return 1;
    }

    // A file that is not there yet is made only when there is something to write.
    bool absent = false, no_categories = false;
    if (!open_for_import(io, t.file, t.data_file, &absent)) return 1;
    if (which == Which::kNames && !open_for_import(io, f.cat.file, "CATEGORY.DAT", &no_categories)) return 1;
    Categories cats;
    if (which != Which::kReturns && !(which == Which::kNames ? no_categories : absent)) cats = read_categories(f.cat);

    RowChecker checker(t, cats);
    std::vector<Prepared> good;
    size_t bad_rows = 0, blank_rows = 0;
    const size_t width = rows.front().fields.size();
    for (size_t r = 1; r < rows.size(); ++r) {
      const CsvRow& row = rows[r];
      if (row.fields.size() != width) {
        problems.push_back(
            {row.line, "row",
             std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(width)});
        ++bad_rows;
        continue;
      }
      // A row of nothing but empty fields (a spreadsheet's unused line) is no record.
      if (std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& v) { return trim(v).empty(); })) {
        ++blank_rows;
        continue;
      }
      std::vector<std::string> fields(t.columns.size());
      for (size_t i = 0; i < t.columns.size(); ++i)
        if (source[i] >= 0) fields[i] = row.fields[static_cast<size_t>(source[i])];
      Prepared p;
      if (checker.check(row.line, fields, &p, &problems)) {
        good.push_back(std::move(p));
      } else {
        ++bad_rows;
      }
    }
    if (bad_rows != 0 && !skip_bad) {
      report(problems);
      io.err << "tagdata: " << bad_rows << (bad_rows == 1 ? " row has" : " rows have")
             << " problems; nothing was imported\n";
      return 1;
    }

    if (absent && !good.empty()) {
      if (uint16_t e = open_shared(t.file, true)) {
        io.err << "tagdata: " << t.data_file << ": " << error_text(e) << "\n";
        return 1;
      }
    }
    std::vector<Problem> late;
    const Written w = write_rows(io, t, record_of(which, f), good, &late);
    files::CLOSE(t.file);
    problems.insert(problems.end(), late.begin(), late.end());
    report(problems);
    const size_t added = w.added;
    io.out << "tagdata: " << added << (added == 1 ? " record" : " records") << " added to " << t.data_file;
    if (blank_rows) io.out << " (" << blank_rows << " empty " << (blank_rows == 1 ? "row" : "rows") << " skipped)";
    if (w.there)
      io.out << " (" << w.there << (w.there == 1 ? " row is" : " rows are")
             << " in the file already, as they stand: not added again)";
    io.out << "\n";
    if (!problems.empty()) {
      io.err << "tagdata: " << (bad_rows + late.size()) << " rows were not imported\n";
      return 1;
    }
    return 0;
  });
}

}  // namespace tagset::tagdata
