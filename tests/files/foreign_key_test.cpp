// A key file put in from another folder (or an older copy of this one) is not the
// one the journal knows: the open says it must be rebuilt, and the program's start
// rebuilds it, so that every record of the data file is reached again.
#include "platform/mem_files.h"
#include "schema/share_or_repair.h"

#include "fixture.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

// In the folder itself, and in a copy of it (whose data file is another file, yet with
// the same key files as the journal knows them).
TEST(ForeignKey, AKeyFileFromAnotherFolderIsRebuiltNotTrusted) {
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "in a copy of the folder" : "in the folder");
    MemFileSystem made, there;
    seed_names(&made, 340, 1000);
    seed_names(&there, 40, 1000);
    MemFileSystem copy;
    for (const std::string& path : made.paths()) copy.put(path, made.contents(path));
    MemFileSystem& here = copied ? copy : made;
    here.put("NAMES.K01", there.contents("NAMES.K01"));  // copied over this folder's
    Station s(false, &here);
    std::vector<std::string> shown;
    s.rt().ui.file_notice = [&](std::string_view t) { shown.emplace_back(t); };
    EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrRebuildKeys);
    EXPECT_EQ(shown, std::vector<std::string>{"NAMES.K01 IS NOT THE KEY FILE OF THIS NAMES.DAT: IT IS BUILT AGAIN"});
    // Until it is rebuilt, every open says so.
    EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrRebuildKeys);
    RuntimeScope scope(s.rt());
    EXPECT_EQ(schema::share_or_repair(s.names.file), schema::Opened::kRebuilt);
    EXPECT_EQ(error_code(), kErrNone);
    const std::vector<std::string> names = s.names_in_order();
    ASSERT_EQ(names.size(), 340u);
    EXPECT_EQ(names.front(), "NAME 1000");
    EXPECT_EQ(names.back(), "NAME 1339");
    // Rebuilt, it is known: the next station opens the file at once.
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
    Station t(false, &here);
    EXPECT_EQ(t.run([&] { SHARE(t.names.file); }), kErrNone);
  }
}

}  // namespace
}  // namespace tagset::files::testing
