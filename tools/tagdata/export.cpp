// tagdata export: the live records of one file as CSV.
#include "format/blanks.h"
#include "core/errors.h"
#include "platform/bytes.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/cp437.h"
#include "tools/tagdata/check.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/lost_records.h"
#include "tools/tagdata/output.h"
#include "tools/tagdata/record_csv.h"
#include "tools/tagdata/text.h"

namespace tagset::tagdata {

namespace {

// The records a key leaves out: a blank name, a category number 0.
bool key_is_blank(const Table& t) {
  const Column& first = t.columns.front();
  if (first.kind == ColumnKind::kCategoryNumber) return get_long(first.field) == 0;
  return trim_blanks(get_text(first.field)).empty();
}

struct Extent {
  uint32_t slots = 0, whole = 0;  // records the header counts, whole records in the file
  uint64_t cut_bytes = 0;         // bytes of a record cut short after the last whole one
  uint64_t data_offset = 0, record_length = 0;
};

// How far the data file reaches, from its header and its length.
Extent extent_of(std::string_view name) {
  Extent c;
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
  c.slots = slots;
  c.data_offset = offset;
  c.record_length = length;
  const uint64_t area = size > offset ? size - offset : 0;
  c.whole = static_cast<uint32_t>(std::min<uint64_t>(area / length, UINT32_MAX));
  if (c.whole < slots) c.cut_bytes = area % length;
  return c;
}

// The slots after the header's count that hold live records (a header whose count
// was damaged): written from their bytes, since no statement reads past the count.
size_t export_beyond_count(const Table& t, Operand record, const Extent& x, std::ostream& out) {
  platform::FileSystem& fs = *rt().platform().files;
  platform::Handle h = -1;
  if (x.whole <= x.slots || fs.open(std::string(t.data_file), platform::Access::kRead, platform::Share::kDenyNone, &h))
    return 0;
  size_t written = 0;
  std::vector<uint8_t> bytes(x.record_length);
  for (uint64_t n = uint64_t{x.slots} + 1; n <= x.whole && out; ++n) {
    poll_interrupt();
    size_t got = 0;
    if (fs.read_at(h, x.data_offset + (n - 1) * x.record_length, bytes.data(), bytes.size(), &got) || got < bytes.size())
      break;
    const uint8_t status = bytes[0];  // added (0x01), rewritten, held; not deleted (0x10)
    if (!(status & 0x01) || (status & ~0x45)) continue;
    out << csv_line(row_of_bytes(t, record, bytes));
    ++written;
  }
  fs.close(h);
  return written;
}

Operand record_of(Which which, const Files& f) {
  return which == Which::kNames ? f.names.record : which == Which::kReturns ? f.ret.record : f.cat.record;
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
    const std::string key_file = key_file_name(std::string(t.data_file), 1, false);
    // Key order needs a key file that can be walked, over a data file that is whole
    // (both as they are once the journal is replayed); else what can be read is
    // written in record order, and the user told why.
    if (key_order) {
      CheckResult probe;
      check_data_file(".", std::string(t.data_file), "", &probe, rt().platform().files);
      if (probe.cut_short) {
        key_order = false;  // said below, with what is missing
      } else if (probe.unwalkable_keys.count(key_file)) {
        const bool gone = rt().platform().files->kind(key_file) == platform::FileKind::kMissing;
        io.err << "tagdata: " << key_file << (gone ? " is missing" : " is damaged (tagdata check tells how)")
               << ": the records of " << t.data_file << " are written in record order instead\n";
        key_order = false;
      }
    }
    uint16_t e = open_shared(t.file, false, !key_order);
    if (key_order && (e == kErrRebuildKeys || e == kErrInvalidKeyFile || e == kErrDataFileDoesNotMatchProgram)) {
      io.err << "tagdata: " << key_file << ": " << error_text(e) << ": the records of " << t.data_file
             << " are written in record order instead\n";
      key_order = false;
      files::CLOSE(t.file);
      e = open_shared(t.file, false, true);
    }
    // A read-only folder (or files this user may only read) is exported as it is.
    if (e != kErrNone && e != kErrFileOpenedReadOnly) {
      io.err << "tagdata: " << t.data_file << ": " << error_text(e) << "\n";
      return 1;
    }
    const Extent extent = extent_of(t.data_file);  // (the open replayed the journal)
    if (extent.whole < extent.slots) key_order = false;
    *out << csv_line(header_row(t));
    auto emit = [&] { *out << csv_line(record_row(t)); };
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
    } else if (extent.whole < extent.slots) {
      // A file cut short: every whole record, read by its number, and a word on the rest.
      for (uint32_t n = 1; n <= extent.whole && *out; ++n) {
        poll_interrupt();
        files::GET(t.file, rt().push_long(static_cast<int32_t>(n)));
        if (error_code() == kErrNone) emit();
      }
      io.err << "tagdata: " << t.data_file << " is cut short: its header counts " << extent.slots << " records, "
             << extent.whole << " are there whole and were written; " << extent.cut_bytes
             << " bytes of a cut record follow them (tagdata rebuild keeps the whole records and mends the file)\n";
    } else {
      pass(t.file, false);
    }
    if (const size_t beyond = export_beyond_count(t, record_of(which, f), extent, *out))
      io.err << "tagdata: " << t.data_file << ": its header counts " << extent.slots << " records, but the file holds "
             << extent.whole << " whole: " << beyond << (beyond == 1 ? " live record" : " live records")
             << " after the count written too (tagdata rebuild keeps them and mends the header)\n";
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
