// tagdata export: the live records of one file as CSV.
#include <cmath>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/cp437.h"
#include "tools/tagdata_commands.h"
#include "tools/tagdata_csv.h"
#include "tools/tagdata_output.h"
#include "tools/tagdata_text.h"

namespace tagset::tagdata {

namespace {

std::string column_text(const Column& c) {
  switch (c.kind) {
    case ColumnKind::kText:
      return platform::cp437::to_utf8(trim_right(get_text(c.field)));
    case ColumnKind::kPhone: {
      const double v = get_real(c.field);
      return v == 0 ? std::string() : std::to_string(std::llround(v));
    }
    case ColumnKind::kCategoryRef: {
      const int32_t v = get_long(c.field);
      return v == 0 ? std::string() : std::to_string(v);
    }
    case ColumnKind::kCategoryNumber:
    default:
      return std::to_string(get_long(c.field));
  }
}

// The records a key leaves out: a blank name, a category number 0.
bool key_is_blank(const Table& t) {
  const Column& first = t.columns.front();
  if (first.kind == ColumnKind::kCategoryNumber) return get_long(first.field) == 0;
  return trim(get_text(first.field)).empty();
}

}  // namespace

int export_command(Io& io, Which which, bool key_order, const std::string& out_path) {
  OutputFile file;
  std::ostream* out = &io.out;
  const bool to_file = !out_path.empty() && out_path != "-";
  if (to_file) {
    std::string why;
    if (!file.open(out_path, &why)) {
      io.err << "tagdata: cannot write " << out_path << ": " << why << "\n";
      return 1;
    }
    out = &file.stream();
  }
  const int rc = run_with_files(io, [&](const Files& f) {
    const Table t = table_of(which, f);
    if (uint16_t e = open_shared(t.file, false)) {
      io.err << "tagdata: " << t.data_file << ": " << error_text(e) << "\n";
      return 1;
    }
    std::vector<std::string> row;
    for (const Column& c : t.columns) row.emplace_back(c.name);
    *out << csv_line(row);
    auto emit = [&] {
      row.clear();
      for (const Column& c : t.columns) row.push_back(column_text(c));
      *out << csv_line(row);
    };
    // Each record is written once. After the key walk, a pass in record order writes
    // the records the key left out: those whose key is blank, and any that a damaged
    // key does not reach (an export is the user's backup).
    std::vector<bool> written;  // by record number
    size_t unreached = 0, repeated = 0;
    auto pass = [&](Operand order, bool after_key) {
      files::SET(order);
      for (;;) {
        poll_interrupt();
        files::NEXT(t.file);
        if (error_code() != 0) break;
        const auto n = static_cast<size_t>(files::POINTER(t.file));
        if (written.size() <= n) written.resize(n + 1);
        if (written[n]) {
          if (!after_key) ++repeated;
          continue;
        }
        written[n] = true;
        if (after_key && !key_is_blank(t)) ++unreached;
        emit();
      }
    };
    if (key_order) {
      pass(t.key, false);
      pass(t.file, true);
    } else {
      pass(t.file, false);
    }
    if (unreached != 0)
      io.err << "tagdata: " << unreached << (unreached == 1 ? " record" : " records") << " of " << t.data_file
             << " that the key does not reach " << (unreached == 1 ? "was" : "were")
             << " found in record order and written at the end (tagdata check tells more)\n";
    if (repeated != 0)
      io.err << "tagdata: " << repeated << (repeated == 1 ? " key entry leads" : " key entries lead")
             << " to a record already written; written once\n";
    out->flush();
    if (!*out) {
      io.err << "tagdata: writing the CSV failed\n";
      return 1;
    }
    files::CLOSE(t.file);
    return 0;
  });
  if (to_file) {
    std::string why;
    if (rc != 0) {
      file.abandon();
    } else if (!file.commit(&why)) {
      io.err << "tagdata: cannot write " << out_path << ": " << why << "\n";
      return 1;
    }
  }
  return rc;
}

}  // namespace tagset::tagdata
