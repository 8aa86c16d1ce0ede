// tagdata export: the live records of one file as CSV.
#include <cmath>

#include "format/blanks.h"
#include "core/errors.h"
#include "platform/bytes.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/cp437.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/output.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

std::string column_text(const Column& c) {
  switch (c.kind) {
    case ColumnKind::kText:
      return platform::cp437::to_utf8(trim_trailing_blanks(get_text(c.field)));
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
  return trim_blanks(get_text(first.field)).empty();
}

struct CutTail {
  uint32_t slots = 0, whole = 0;  // records the header counts, whole records in the file
  uint64_t cut_bytes = 0;         // bytes of a record cut short after the last whole one
};

// How far the data file reaches, from its header and its length.
CutTail cut_tail(std::string_view name) {
  CutTail c;
  platform::FileSystem& fs = *rt().platform().files;
  platform::Handle h = -1;
  if (fs.open(std::string(name), platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return c;
  uint8_t head[25] = {};
  size_t got = 0;
  uint64_t size = 0;
  fs.read_at(h, 0, head, sizeof head, &got);
  fs.size(h, &size);
  fs.close(h);
  const uint32_t slots = get_u32(head + 5), offset = get_u32(head + 21);
  const uint16_t length = get_u16(head + 19);
  if (got < sizeof head || length == 0) return c;
  c.slots = c.whole = slots;
  const uint64_t area = size > offset ? size - offset : 0;
  if (area < static_cast<uint64_t>(slots) * length) {
    c.whole = static_cast<uint32_t>(area / length);
    c.cut_bytes = area % length;
  }
  return c;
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
        if (!*out) break;  // a failed write: the rest cannot go anywhere either
        files::NEXT(t.file);
        if (error_code() != kErrNone) break;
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
    } else if (const CutTail cut = cut_tail(t.data_file); cut.whole < cut.slots) {
      // A file cut short: every whole record, read by its number, and a word on the rest.
      for (uint32_t n = 1; n <= cut.whole && *out; ++n) {
        poll_interrupt();
        files::GET(t.file, rt().push_long(static_cast<int32_t>(n)));
        if (error_code() == kErrNone) emit();
      }
      io.err << "tagdata: " << t.data_file << " is cut short: its header counts " << cut.slots << " records, "
             << cut.whole << " are there whole and were written; " << cut.cut_bytes
             << " bytes of a cut record follow them (tagdata rebuild keeps the whole records and mends the file)\n";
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
      // The target and why: the disk full, a reader gone from a pipe, a device error.
      // A regular file is left as it was (the temporary file goes).
      if (to_file) {
        io.err << "tagdata: cannot write " << out_path << ": " << file.write_error() << "\n";
      } else {
        io.err << "tagdata: cannot write the CSV to standard output\n";
      }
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
