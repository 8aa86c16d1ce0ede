// tagdata export: the live records of one file as CSV.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/cp437.h"
#include "tools/tagdata_commands.h"
#include "tools/tagdata_csv.h"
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
  // A file is written beside its final name and takes that name only when complete,
  // so a failed export never leaves half a list behind (nor spoils an older one).
  std::ofstream file;
  std::ostream* out = &io.out;
  const bool to_file = !out_path.empty() && out_path != "-";
  const std::string partial = out_path + ".partial";
  if (to_file) {
    file.open(partial, std::ios::binary | std::ios::trunc);
    if (!file) {
      io.err << "tagdata: cannot write " << out_path << "\n";
      return 1;
    }
    out = &file;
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
    auto pass = [&](Operand order, bool only_blank_keys) {
      files::SET(order);
      for (;;) {
        poll_interrupt();
        files::NEXT(t.file);
        if (error_code() != 0) break;
        if (!only_blank_keys || key_is_blank(t)) emit();
      }
    };
    if (key_order) {
      pass(t.key, false);
      pass(t.file, true);
    } else {
      pass(t.file, false);
    }
    out->flush();
    if (!*out) {
      io.err << "tagdata: writing the CSV failed\n";
      return 1;
    }
    files::CLOSE(t.file);
    return 0;
  });
  if (to_file) {
    file.close();
    std::error_code ec, ignored;
    if (rc == 0) std::filesystem::rename(partial, out_path, ec);
    if (rc != 0 || ec) std::filesystem::remove(partial, ignored);
    if (rc == 0 && ec) {
      io.err << "tagdata: cannot write " << out_path << "\n";
      return 1;
    }
  }
  return rc;
}

}  // namespace tagset::tagdata
