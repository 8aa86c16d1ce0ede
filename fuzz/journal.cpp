// Fuzz harness: the journal beside a data file, as a station left it that died right
// after its commit: a valid journal (header and records whole, their checksums right)
// around writes the fuzzer makes, over a folder of twenty names.
//
// Input: a byte of switches (bit 0: the change is marked applied; bit 1: the writes are
// two records, split half way; bit 2: a transaction, else a PUT), then writes, each: a
// file byte (0 the data file, n key file n; other numbers are no file of NAMES), a mode
// byte (bit 0: the offset counts from the file's end, as a small step, else from its
// start), an 8-byte offset, a 2-byte length and that many bytes. The checker of
// `tagdata check` reads the files, then a station opens them (replaying the journal),
// then the checker again. A fatal error is a sound end. Checked beside the sanitizers:
//   - no file grows by more than the bytes the journal writes to it, plus one
//     record or node: a write outside its file is never replayed;
//   - a journal a station sets aside is kept whole (NAMES.JNL.1 is its first bytes);
//   - after a station opened the folder, the checker reads the journal (now emptied)
//     without a finding about it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "core/runtime.h"
#include "files/data_format.h"
#include "files/journal.h"
#include "files/statements.h"
#include "fuzz/require.h"
#include "fuzz/station.h"
#include "platform/bytes.h"
#include "platform/mem_files.h"
#include "tools/tagdata/check.h"

namespace {

using namespace tagset;
using namespace tagset::files;
using fuzz::Station;

const char* const kFiles[] = {"NAMES.DAT", "NAMES.K01"};

// Twenty names in NAMES, the file closed (its journal emptied), made once.
const platform::MemFileSystem& folder() {
  static const platform::MemFileSystem* made = [] {
    auto* fs = new platform::MemFileSystem;
    Station s(fs);
    CREATE(s.names.file);
    CLOSE(s.names.file);
    SHARE(s.names.file);
    for (int i = 0; i < 20; ++i) {
      s.set_text(s.names.name, "NAME " + std::to_string(10 + i));
      ADD(s.names.file);
    }
    CLOSE(s.names.file);
    return fs;
  }();
  return *made;
}

std::vector<std::string> journal_findings(platform::MemFileSystem& fs) {
  tagdata::CheckResult r;
  tagdata::check_data_file("/mem", "NAMES.DAT", "", &r, &fs);
  std::vector<std::string> out;
  for (const std::string& f : r.findings)
    if (f.find(".JNL") != std::string::npos) out.push_back(f);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t switches = data[0];
  platform::MemFileSystem fs(folder());
  std::vector<uint64_t> before;
  for (const char* name : kFiles) before.push_back(fs.contents(name).size());
  std::vector<uint64_t> written(2, 0);

  // The writes.
  std::vector<JournalWrite> writes;
  for (size_t at = 1; at + 12 <= size;) {
    JournalWrite w;
    w.file = data[at];
    const bool from_end = data[at + 1] & 1;
    const uint64_t offset = get_u64(data + at + 2);
    const size_t n = std::min<size_t>(get_u16(data + at + 10), size - at - 12);
    at += 12;
    w.offset = from_end && w.file < 2 ? before[w.file] + offset % 4096 : offset;
    w.bytes.assign(data + at, data + at + n);
    at += n;
    if (w.file < 2) written[w.file] += n;
    writes.push_back(std::move(w));
  }

  // The journal: its header as the folder has it, then one or two records.
  std::string journal = fs.contents("NAMES.JNL");
  const std::string names = fs.contents("NAMES.DAT");
  const uint32_t stamp = DataHeader::decode(reinterpret_cast<const uint8_t*>(names.data())).stamp();
  const uint64_t generation = get_u64(reinterpret_cast<const uint8_t*>(journal.data()) + 8);
  const size_t split = (switches & 2) ? writes.size() / 2 : writes.size();
  std::string records;
  for (uint32_t part = 0; part < ((switches & 2) ? 2u : 1u); ++part) {
    JournalRecord r;
    r.op = (switches & 4) ? kOpTransaction : kOpPut;
    r.record = 3;
    r.stamp_before = stamp;
    r.generation = generation;
    r.sequence = part + 1;
    r.writes.assign(writes.begin() + static_cast<ptrdiff_t>(part == 0 ? 0 : split),
                    part == 0 ? writes.begin() + static_cast<ptrdiff_t>(split) : writes.end());
    std::vector<uint8_t> bytes = encode_record(r);
    if (switches & 1) bytes.back() = 1;
    records.append(bytes.begin(), bytes.end());
  }
  if (records.size() > journal.size() - kJournalHeaderSize) journal.resize(kJournalHeaderSize + records.size());
  journal.replace(kJournalHeaderSize, records.size(), records);
  fs.put("NAMES.JNL", journal);

  journal_findings(fs);
  {
    Station s(&fs);
    try {
      STALE_TIMEOUT(s.n(1));  // a header marked locked by a write waits no longer (as at the program's start)
      SHARE(s.names.file);
      CLOSE(s.names.file);
    } catch (const ProgramEnd&) {
    }
  }
  fs.kill();
  for (size_t f = 0; f < 2; ++f) {
    const uint64_t step = f == 0 ? 143 : 512;
    FUZZ_REQUIRE(fs.contents(kFiles[f]).size() <= before[f] + written[f] + step);
  }
  if (fs.has("NAMES.JNL.1")) {
    const std::string aside = fs.contents("NAMES.JNL.1");
    FUZZ_REQUIRE(aside.size() <= journal.size() && journal.compare(0, aside.size(), aside) == 0);
  }
  // A station that opened the folder (unless a fatal error stopped it) left the journal
  // empty: nothing in it is damaged, cut short or outside the files.
  {
    Station s(&fs);
    bool ended = false;
    try {
      STALE_TIMEOUT(s.n(1));
      SHARE(s.names.file);
      CLOSE(s.names.file);
    } catch (const ProgramEnd&) {
      ended = true;
    }
    if (!ended) FUZZ_REQUIRE(journal_findings(fs).empty());
  }
  return 0;
}
