// The journal beside a data file belongs to that file only, and is emptied at a
// checkpoint once it holds as many bytes as it may.
#include "files/file_control.h"
#include "files/journal_format.h"
#include "platform/mem_files.h"

#include "dies_after_commit.h"
#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

// A change cut short waits in NAMES.JNL; then the data and key files are deleted and
// the program's start makes them anew. The old change must not be replayed into the
// new file: the journal is set aside, and the new file is empty and sound.
TEST(Journal, AJournalLeftBesideADataFileMadeAnewIsSetAside) {
  MemFileSystem fs;
  {
    Station s(false, &fs);
    ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
    for (int i = 0; i < 20; ++i) s.add_name("OLD " + std::to_string(i));
    s.abandoned = true;
    fs.stop_after(4);  // inside the next change, after its journal record
    try {
      s.add_name("CUT SHORT");
    } catch (const ProgramEnd&) {
    }
  }
  fs.kill();
  ASSERT_GT(fs.contents("NAMES.JNL").size(), 64u);
  const std::string old_journal = fs.contents("NAMES.JNL");
  ASSERT_EQ(fs.remove("NAMES.DAT"), 0);
  ASSERT_EQ(fs.remove("NAMES.K01"), 0);
  Station s(false, &fs);
  s.manual.advance_ms(60000);  // the new file is made a minute later
  std::vector<std::string> shown;
  s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrFileNotFound);
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "NAMES.JNL SET ASIDE AS NAMES.JNL.1: CHANGES OF ANOTHER NAMES.DAT");
  // Kept whole (up to where its records end), never replayed.
  const std::string aside = fs.contents("NAMES.JNL.1");
  ASSERT_GT(aside.size(), 64u);
  EXPECT_TRUE(old_journal.compare(0, aside.size(), aside) == 0);
  EXPECT_EQ(fs.contents("NAMES.DAT").size(), 461u);
  EXPECT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
  EXPECT_EQ(s.run([&] { NEXT(s.names.file); }), kErrRecordNotAvailable);  // no record
  s.add_name("NEW");
  EXPECT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
}

// The journal as it stands in its file: the generation in its header, where its
// records of that generation end, and the length of the record found at `at`.
struct JournalBytes {
  std::string bytes;
  uint64_t generation() const { return get_u64(at(8)); }
  const uint8_t* at(size_t offset) const { return reinterpret_cast<const uint8_t*>(bytes.data()) + offset; }
  bool record_at(size_t offset) const {
    return offset + kJournalRecordHead <= bytes.size() && std::memcmp(at(offset), kJournalRecordMagic, 4) == 0;
  }
  uint32_t length_at(size_t offset) const { return record_at(offset) ? get_u32(at(offset + 4)) : 0; }
  size_t end() const {
    size_t offset = kJournalHeaderSize;
    while (record_at(offset) && offset + length_at(offset) <= bytes.size() &&
           get_u64(at(offset + length_at(offset) - kJournalTrailer)) == generation())
      offset += length_at(offset);
    return offset;
  }
};

// With the count of changes far off (1024), the byte limit alone calls each
// checkpoint: right after the change whose record takes the journal to the limit,
// the generation moves on and the records start again after the header; no earlier.
TEST(Journal, AJournalThatReachesItsByteLimitIsCheckpointed) {
  constexpr uint64_t kLimit = 4096;
  MemFileSystem fs;
  Station s(false, &fs);
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  s.rt().layer<FileTable>().checkpoint_bytes = kLimit;
  ASSERT_EQ(s.rt().layer<FileTable>().checkpoint_every, 1024u);
  s.add_name("FIRST");
  JournalBytes before{fs.contents("NAMES.JNL")};
  int checkpoints = 0;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("change " + std::to_string(i));
    s.add_name("NAME " + std::to_string(i));
    const JournalBytes after{fs.contents("NAMES.JNL")};
    const size_t record = before.end();  // where this change's record was written
    ASSERT_EQ(after.record_at(record), true);
    if (record + after.length_at(record) >= kLimit) {
      EXPECT_EQ(after.generation(), before.generation() + 1);
      EXPECT_EQ(after.end(), kJournalHeaderSize);
      ++checkpoints;
    } else {
      EXPECT_EQ(after.generation(), before.generation());
      EXPECT_EQ(after.end(), record + after.length_at(record));
    }
    before = after;
  }
  EXPECT_GE(checkpoints, 3);
  EXPECT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
}

// Each file of `from` put into a new file system: a copy of the folder (cp -a), whose
// files are other files with the same bytes.
void copy_folder(const MemFileSystem& from, MemFileSystem& to) {
  for (const std::string& path : from.paths()) to.put(path, from.contents(path));
}

// The folder was copied; in the copy a person was added by a station that then died,
// and the copy's NAMES.JNL was copied back over the first folder's. The first folder
// must not take the person: the journal is another NAMES.DAT's (its identity says so,
// though the change stamps match) and is copied aside with a message. In the copy
// itself the change is finished.
TEST(Journal, AJournalFromACopyOfTheFolderIsSetAsideNeverReplayed) {
  MemFileSystem base;
  seed_names(&base, 20);
  MemFileSystem first, copy;
  copy_folder(base, first);
  copy_folder(base, copy);
  ASSERT_TRUE(add_and_die(copy, "ONLY IN THE COPY"));
  copy.kill();
  const std::string journal = copy.contents("NAMES.JNL");
  first.put("NAMES.JNL", journal);
  const std::string names = first.contents("NAMES.DAT");
  std::vector<std::string> shown;
  {
    Station s(false, &first);
    s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone) << s.halt;
    EXPECT_EQ(s.names_in_order().size(), 20u);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  }
  EXPECT_EQ(shown, std::vector<std::string>{"NAMES.JNL SET ASIDE AS NAMES.JNL.1: CHANGES OF ANOTHER NAMES.DAT"});
  EXPECT_TRUE(first.contents("NAMES.DAT").compare(0, names.size(), names) == 0);
  EXPECT_TRUE(journal.compare(0, first.contents("NAMES.JNL.1").size(), first.contents("NAMES.JNL.1")) == 0);
  // The copy's own journal is its own.
  Station s(false, &copy);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  const std::vector<std::string> there = s.names_in_order();
  EXPECT_EQ(there.size(), 21u);
  EXPECT_EQ(there.front(), "NAME 10");
  EXPECT_EQ(std::count(there.begin(), there.end(), "ONLY IN THE COPY"), 1);
}

// The records of one generation that run on past what a journal ever holds (here a
// limit made small) are refused: the open stops and says so, and nothing is changed.
TEST(Journal, AJournalFarPastItsLimitIsRefusedWithAMessage) {
  MemFileSystem fs;
  seed_names(&fs, 20);
  {
    Station s(false, &fs);
    s.abandoned = true;
    ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
    for (int i = 0; i < 20; ++i) s.add_name("LATER " + std::to_string(i));
  }
  fs.kill();
  const std::string journal = fs.contents("NAMES.JNL"), names = fs.contents("NAMES.DAT");
  Station s(false, &fs);
  s.abandoned = true;
  s.rt().layer<FileTable>().journal_read_limit = 4096;
  const std::string halt = s.fatal([&] { SHARE(s.names.file); });
  EXPECT_NE(halt.find("/mem/NAMES.JNL\r\nERROR CODE:999 THE JOURNAL HOLDS FAR MORE CHANGES THAN A CHECKPOINT LEAVES IN IT"),
            std::string::npos)
      << halt;
  fs.kill();
  EXPECT_TRUE(fs.contents("NAMES.JNL") == journal);
  EXPECT_TRUE(fs.contents("NAMES.DAT") == names);
}

}  // namespace
}  // namespace tagset::files::testing
