// Files the engine makes or replaces in a shared folder take the group and mode of
// the data file they belong beside (of the folder for a new data file), so that every
// member of the group who could work on the files before can work on them after.
#include "platform/mem_files.h"

#include "fixture.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;
using Owner = MemFileSystem::Owner;

TEST(Owner, EveryFileMadeBesideADataFileTakesItsGroupAndMode) {
  MemFileSystem fs;
  fs.folder_owner = {02770, 300};
  Station s(false, &fs);
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  s.add_name("ONE");
  // Made with the folder: the group's bits from it (a user's umask 022 notwithstanding).
  for (const char* name : {"NAMES.DAT", "NAMES.K01", "NAMES.JNL"}) EXPECT_EQ(fs.owner(name), (Owner{0664, 300})) << name;
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);

  // The data file as an administrator set it: the key file BUILD puts in its place,
  // and a journal made anew, take its mode and group.
  fs.set_owner("NAMES.DAT", {0660, 301});
  ASSERT_EQ(s.run([&] { BUILD(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.owner("NAMES.K01"), (Owner{0660, 301}));
  ASSERT_EQ(fs.remove("NAMES.JNL"), 0);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.owner("NAMES.JNL"), (Owner{0660, 301}));
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);

  // A journal copied aside takes them too.
  std::string garbage(4096, 'x');
  fs.put("NAMES.JNL", garbage);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.owner("NAMES.JNL.1"), (Owner{0660, 301}));
  EXPECT_EQ(fs.contents("NAMES.JNL.1"), garbage);
}

}  // namespace
}  // namespace tagset::files::testing
