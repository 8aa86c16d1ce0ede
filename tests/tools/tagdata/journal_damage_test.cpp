// A journal damaged at rest: records that fail their checksum or are cut short, and
// a journal that is no journal. The checker says what was lost, a station sets aside
// what it cannot replay, and afterwards the files are sound.
#include <gtest/gtest.h>

#include "files/file_control.h"
#include "files/journal_format.h"
#include "platform/mem_files.h"
#include "tests/files/fixture.h"
#include "tests/tools/tagdata/findings.h"
#include "tools/tagdata/check.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

// Twenty names, then five more by a station that was killed: the journal holds their
// five records, all in the files already. With `cut`, the station died while the last
// one was being written to the journal: its last bytes never got there, and the
// data file never had it.
void seed(MemFileSystem& fs, bool cut) {
  seed_names(&fs, 20);
  Station s(false, &fs);
  s.abandoned = true;
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  for (int i = 0; i < (cut ? 4 : 5); ++i) s.add_name("LATER " + std::to_string(i));
  if (cut) {
    fs.stop_after(1);  // the journal record, and nothing after it
    try {
      s.add_name("LATER 4");
    } catch (const ProgramEnd&) {
    }
  }
  fs.kill();
  if (cut) {
    std::string journal = fs.contents("NAMES.JNL");
    size_t last = kJournalHeaderSize;
    for (int r = 1; r < 5; ++r) last += get_u32(reinterpret_cast<const uint8_t*>(journal.data()) + last + 4);
    const size_t length = get_u32(reinterpret_cast<const uint8_t*>(journal.data()) + last + 4);
    std::fill(journal.begin() + static_cast<ptrdiff_t>(last + length - 30), journal.begin() + static_cast<ptrdiff_t>(last + length), '\0');
    fs.put("NAMES.JNL", journal);
  }
}

using tagset::testing::findings;

// A last record cut short as it was written is a change never committed: the checker
// says so, the station drops it without a word (and makes it no record). A record
// damaged since (a byte turned over in it, or in the header) is damage: the checker
// says which changes, the station copies the journal aside and says so; changes that
// had reached the files stay (nothing before them is replayed over them).
TEST(JournalDamage, TheCheckerSaysWhatWasLostAndAStationSetsAsideWhatItCannotReplay) {
  struct Case {
    const char* what;
    bool cut;
    int damaged;  // which of the five records has a byte turned over (0: the header; -1: none)
    std::string finding;
    std::vector<std::string> shown;
    size_t names;
  } cases[] = {
      {"the last record cut short", true, -1,
       "NAMES.DAT: the last change, an ADD of record 25, was never committed: its record in NAMES.JNL is cut short "
       "or fails its checksum (checked here as the files are without it)",
       {},
       24},
      {"the last record damaged", false, 5,
       "NAMES.DAT: the last change, an ADD of record 25, fails its checksum in NAMES.JNL, though NAMES.DAT has it "
       "already: the journal is damaged; the next station to open the file copies it aside",
       {"NAMES.JNL SET ASIDE AS NAMES.JNL.1: DAMAGED, 1 CHANGE NOT REPLAYED"},
       25},
      {"a record before others damaged", false, 2,
       "NAMES.DAT: NAMES.JNL is damaged at change 2 (an ADD of record 22), which fails its checksum; it and the 3 "
       "saved after it (an ADD of record 23, an ADD of record 24, an ADD of record 25) cannot be replayed, though "
       "they reached the files; the next station to open the file copies the journal aside",
       {"NAMES.JNL SET ASIDE AS NAMES.JNL.1: DAMAGED, 4 CHANGES NOT REPLAYED"},
       25},
      {"the header damaged", false, 0,
       "NAMES.DAT: NAMES.JNL is no journal (its header is damaged or gone): any change it held is lost; the next "
       "station to open the file copies it aside and makes a new one",
       {"NAMES.JNL SET ASIDE AS NAMES.JNL.1: IT IS NO JOURNAL"},
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemFileSystem fs;
    seed(fs, c.cut);
    std::string journal = fs.contents("NAMES.JNL");
    if (c.damaged >= 0) {
      size_t record = kJournalHeaderSize;
      for (int r = 1; r < c.damaged; ++r) record += get_u32(reinterpret_cast<const uint8_t*>(journal.data()) + record + 4);
      const size_t at = c.damaged == 0 ? 3 : record + 40;
      journal[at] = static_cast<char>(journal[at] ^ 0x01);
      fs.put("NAMES.JNL", journal);
    }
    EXPECT_EQ(findings(fs), std::vector<std::string>{c.finding});
    std::vector<std::string> shown;
    {
      Station s(false, &fs);
      s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
      ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone) << s.halt;
      EXPECT_EQ(s.names_in_order().size(), c.names);
      ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
    }
    EXPECT_EQ(shown, c.shown);
    const std::string aside = fs.contents("NAMES.JNL.1");
    EXPECT_EQ(fs.has("NAMES.JNL.1"), !c.shown.empty());
    if (!c.shown.empty()) {
      EXPECT_TRUE(aside.size() > 64 && aside == journal.substr(0, aside.size()));
    }
    EXPECT_EQ(findings(fs), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tagset::files::testing
