// The journal beside a data file belongs to that file only.
#include "platform/mem_files.h"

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
  EXPECT_EQ(shown.front(), "SETTING ASIDE NAMES.JNL: IT HOLDS CHANGES OF ANOTHER NAMES.DAT");
  EXPECT_EQ(fs.contents("NAMES.DAT").size(), 461u);
  EXPECT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
  EXPECT_EQ(s.run([&] { NEXT(s.names.file); }), kErrRecordNotAvailable);  // no record
  s.add_name("NEW");
  EXPECT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
}

}  // namespace
}  // namespace tagset::files::testing
