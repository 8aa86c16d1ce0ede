// What the POSIX file system tells of a name and of an open file: what a name is
// (links not followed), a file's identity (kept by a rename and a rewrite, never
// shared by a copy), and a new file taking the group and mode of the file it belongs
// beside or of its folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/posix_files.h"

namespace tagset::platform {
namespace {

namespace fs = std::filesystem;

class FileFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset_facts_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return dir_ + "/" + name; }
  Handle make(const std::string& name) {
    Handle h = -1;
    EXPECT_EQ(files_.create(at(name), Share::kDenyNone, &h), 0);
    return h;
  }
  PosixFileSystem files_;
  std::string dir_;
};

TEST_F(FileFacts, KindLooksAtTheNameItselfAndNeverOpensIt) {
  std::ofstream(at("file")) << "x";
  fs::create_directory(at("folder"));
  fs::create_symlink("file", at("link"));
  fs::create_symlink("nowhere", at("dangling"));
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  const std::pair<const char*, FileKind> cases[] = {{"file", FileKind::kRegular}, {"folder", FileKind::kFolder},
                                                     {"link", FileKind::kLink},     {"dangling", FileKind::kLink},
                                                     {"fifo", FileKind::kOther},    {"missing", FileKind::kMissing},
                                                     {"missing/below", FileKind::kMissing}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(files_.kind(at(name)), kind) << name;
}

TEST_F(FileFacts, AnIdentityStaysWithTheFileAndNotWithACopy) {
  const Handle h = make("A");
  const uint64_t id = files_.identity(h);
  EXPECT_NE(id, 0u);
  size_t put = 0;
  ASSERT_EQ(files_.write_at(h, 0, "bytes", 5, &put), 0);
  EXPECT_EQ(files_.identity(h), id);  // rewritten
  files_.close(h);
  ASSERT_EQ(files_.rename(at("A"), at("B")), 0);
  Handle again = -1;
  ASSERT_EQ(files_.open(at("B"), Access::kRead, Share::kDenyNone, &again), 0);
  EXPECT_EQ(files_.identity(again), id);  // renamed
  files_.close(again);
  fs::copy_file(at("B"), at("C"), fs::copy_options::none);
  ASSERT_EQ(std::system(("cp -a " + at("B") + " " + at("D")).c_str()), 0);
  for (const char* copy : {"C", "D"}) {
    Handle c = -1;
    ASSERT_EQ(files_.open(at(copy), Access::kRead, Share::kDenyNone, &c), 0);
    EXPECT_NE(files_.identity(c), id) << copy;
    files_.close(c);
  }
}

TEST_F(FileFacts, ANewFileTakesTheGroupAndModeOfItsDataFileOrOfItsFolder) {
  const mode_t old_mask = ::umask(022);
  const bool root = ::geteuid() == 0;
  const gid_t group = root ? 4242 : ::getegid();  // root may give any group
  fs::create_directory(at("shared"));
  ASSERT_EQ(::chown(at("shared").c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(at("shared").c_str(), 02770), 0);
  // The first file of the folder: the group may read and write it as in the folder.
  const Handle data = make("shared/NAMES.DAT");
  EXPECT_EQ(files_.match_owner(data, at("shared")), 0);
  struct stat st {};
  ASSERT_EQ(::fstat(data, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(st.st_gid, group);
  // A file beside it: exactly its mode and group.
  ASSERT_EQ(::fchmod(data, 0660), 0);
  const Handle journal = make("shared/NAMES.JNL");
  EXPECT_EQ(files_.match_owner(journal, at("shared/NAMES.DAT")), 0);
  ASSERT_EQ(::fstat(journal, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(st.st_gid, group);
  // A folder of the user's own: the group gets nothing the umask did not give.
  fs::create_directory(at("private"));
  ASSERT_EQ(::chmod(at("private").c_str(), 0700), 0);
  const Handle own = make("private/NAMES.DAT");
  EXPECT_EQ(files_.match_owner(own, at("private")), 0);
  ASSERT_EQ(::fstat(own, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  files_.close(own);
  files_.close(data);
  files_.close(journal);
  ::umask(old_mask);
}

}  // namespace
}  // namespace tagset::platform
