// tagdata rebuild: BUILD of every key file of the three files, each file taken alone.
#include "platform/bytes.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/salvage.h"
#include "files/statements.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/lost_records.h"

namespace tagset::tagdata {

namespace {

enum class Probe { kAlone, kMissing, kInUse, kUnreadable, kEmpty, kLink, kNotPlain };

// Opens the data file alone for a moment, as BUILD will: refused while another
// station has it open shared. Reads the number of record slots on the way.
Probe probe(const std::string& path, uint32_t* slots) {
  platform::FileSystem& fs = *rt().platform().files;
  if (!fs.exists(path)) return Probe::kMissing;
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kReadWrite, platform::Share::kDenyWrite, &h) != 0) {
    if (fs.extended_error() == platform::dos::kLinkRefused) return Probe::kLink;
    if (fs.extended_error() == platform::dos::kNotPlainFile) return Probe::kNotPlain;
    return Probe::kInUse;
  }
  uint8_t head[9] = {};
  size_t got = 0;
  uint64_t size = 0;
  const bool ok = fs.read_at(h, 0, head, sizeof head, &got) == 0 && got == sizeof head;
  fs.size(h, &size);
  fs.close(h);
  *slots = get_u32(head + 5);
  if (size < 85) return Probe::kEmpty;  // shorter than a header: the program makes it anew
  return ok ? Probe::kAlone : Probe::kUnreadable;
}

std::string numbers(const std::vector<uint32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size() && i < 20; ++i) out += (i ? ", " : "") + std::to_string(list[i]);
  return list.size() > 20 ? out + ", ..." : out;
}

// What salvage did to the file, told the user.
void tell(Io& io, const char* name, const files::SalvageReport& mend, const std::string& lost) {
  if (mend.slots < mend.slots_before)
    io.out << "tagdata: " << name << ": cut short: its header counted " << mend.slots_before << " records, "
           << mend.slots << " are there whole and kept; " << mend.bytes_cut << " bytes of a cut record dropped\n";
  else if (mend.slots > mend.slots_before)
    io.out << "tagdata: " << name << ": its header counted " << mend.slots_before << " records, but the file holds "
           << mend.slots << " whole records: all of them kept, the header put right\n";
  else if (mend.bytes_cut > 0)
    io.out << "tagdata: " << name << ": " << mend.bytes_cut
           << " bytes after the last record slot cut off (no record: the header does not count them)\n";
  if (mend.checksum != 0)
    io.out << "tagdata: " << name << ": the header's checksum was " << mend.checksum
           << ", where the program keeps 0 (the header was damaged): put right\n";
  if (!mend.undeleted.empty())
    io.err << "tagdata: " << name << ": " << (mend.undeleted.size() == 1 ? "record " : "records ")
           << numbers(mend.undeleted)
           << (mend.undeleted.size() == 1 ? " was marked deleted, yet on no deleted chain and whole: kept as a live "
                                            "record (check it)\n"
                                          : " were marked deleted, yet on no deleted chain and whole: kept as live "
                                            "records (check them)\n");
  if (!mend.dropped.empty()) {
    std::vector<uint32_t> cut;
    for (const files::DroppedRecord& d : mend.dropped) cut.push_back(d.number);
    io.err << "tagdata: " << name << ": what was cut off of " << (cut.size() == 1 ? "record " : "records ")
           << numbers(cut) << " is written to " << lost << "\n";
  }
  if (mend.header_mended && mend.slots == mend.slots_before && mend.checksum == 0 && mend.undeleted.empty())
    io.out << "tagdata: " << name << ": the header's counts and deleted chain put right\n";
}

}  // namespace

int rebuild_command(Io& io) {
  return run_with_files(io, [&](const Files& f) {
    int rc = 0;
    const struct {
      Operand file, record;
      Which which;
      const char* name;
    } all[] = {{f.names.file, f.names.record, Which::kNames, "NAMES.DAT"},
               {f.ret.file, f.ret.record, Which::kReturns, "RET_ADDR.DAT"},
               {f.cat.file, f.cat.record, Which::kCategories, "CATEGORY.DAT"}};
    FolderLock lock;
    for (const auto& [file, record, which, name] : all) {
      poll_interrupt();
      uint32_t slots = 0;
      switch (probe(name, &slots)) {
        case Probe::kMissing:  // the program creates it, with its key files, at its next start
          io.out << "tagdata: " << name << ": not there, nothing to rebuild\n";
          continue;
        case Probe::kInUse:
          io.err << "tagdata: " << name
                 << ": in use at another station; its keys can only be rebuilt while no station has it open\n";
          rc = 1;
          continue;
        case Probe::kEmpty:
          io.out << "tagdata: " << name << ": shorter than a data file's header, so it holds no record; the "
                 << "program makes it anew at its next start\n";
          continue;
        case Probe::kUnreadable:
          io.err << "tagdata: " << name << ": not a data file\n";
          rc = 1;
          continue;
        case Probe::kLink:
          io.err << "tagdata: " << name << ": a link, which is never followed; nothing rebuilt\n";
          rc = 1;
          continue;
        case Probe::kNotPlain:
          io.err << "tagdata: " << name << ": not a plain file; nothing rebuilt\n";
          rc = 1;
          continue;
        case Probe::kAlone:
          break;
      }
      if (slots > kProgressFrom) io.err << "tagdata: rebuilding the keys of " << name << " (" << slots << " records)\n";
      // A tail cut short is cut back to the last whole record first (what is cut off
      // kept in the side file), and the header's counts and deleted chain put right:
      // then the keys are built from what is there.
      const Table t = table_of(which, f);
      const std::string lost = lost_file_name(name);
      std::string why;
      files::SalvageReport mend;
      const Operand buffer = record;  // (a binding a lambda may take)
      const uint16_t e = files::SALVAGE(file, &mend, [&](const std::vector<files::DroppedRecord>& dropped) {
        why = keep_lost_records(t, buffer, dropped);
        return why.empty();
      });
      if (e == kErrUnableToLogTransaction) {
        io.err << "tagdata: " << name << ": cannot write " << lost << " (" << why
               << "), where what would be cut off of the file is kept: nothing changed\n";
        rc = 1;
        files::CLOSE(file);
        continue;
      }
      if (e != 0) {
        io.err << "tagdata: " << name << ": " << error_text(e) << "\n";
        rc = 1;
        continue;
      }
      tell(io, name, mend, lost);
      files::BUILD(file);
      if (error_code() == kErrDuplicateKey) {
        io.err << "tagdata: " << name << ": duplicate key values; the record numbers are listed in the .BLD file\n";
        rc = 1;
      } else {
        io.out << "tagdata: " << name << ": key files rebuilt\n";
      }
      files::CLOSE(file);
    }
    return rc;
  });
}

}  // namespace tagset::tagdata
