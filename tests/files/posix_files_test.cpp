// The POSIX file system: DOS share modes between open file descriptions, errors, and
// views of files that another process cuts short.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "platform/mem_files.h"

namespace tagset::files::testing {
namespace {

using platform::Access;
using platform::Share;

TEST_F(FilesTest, ShareModesAdmitAndRefuseLikeDos) {
  platform::PosixFileSystem fs;
  std::ofstream("F.DAT") << "x";
  struct Case {
    Access first_access;
    Share first_share;
    Access second_access;
    Share second_share;
    bool admitted;
  };
  const Case cases[] = {
      {Access::kReadWrite, Share::kDenyNone, Access::kReadWrite, Share::kDenyNone, true},    // two shared stations
      {Access::kReadWrite, Share::kDenyWrite, Access::kReadWrite, Share::kDenyNone, false},  // shared beside alone
      {Access::kReadWrite, Share::kDenyWrite, Access::kRead, Share::kDenyNone, true},        // ... its read-only retry
      {Access::kReadWrite, Share::kDenyNone, Access::kReadWrite, Share::kDenyWrite, false},  // alone beside a writer
      {Access::kReadWrite, Share::kDenyNone, Access::kRead, Share::kDenyWrite, false},
      {Access::kRead, Share::kDenyNone, Access::kReadWrite, Share::kDenyWrite, true},  // alone beside a reader
      {Access::kReadWrite, Share::kDenyAll, Access::kRead, Share::kDenyNone, false},
  };
  for (const Case& c : cases) {
    platform::Handle a = -1, b = -1;
    ASSERT_EQ(fs.open("F.DAT", c.first_access, c.first_share, &a), 0);
    const platform::DosError e = fs.open("F.DAT", c.second_access, c.second_share, &b);
    if (c.admitted) {
      EXPECT_EQ(e, 0);
    } else {
      EXPECT_EQ(e, platform::dos::kAccessDenied);
      EXPECT_EQ(fs.extended_error(), platform::dos::kSharingViolation);
    }
    if (b >= 0) fs.close(b);
    fs.close(a);
  }
  // Closing another description of the file keeps the first one's share and header locks.
  platform::Handle a = -1, b = -1, c = -1;
  ASSERT_EQ(fs.open("F.DAT", Access::kReadWrite, Share::kDenyWrite, &a), 0);
  ASSERT_EQ(fs.lock(a, 0, 1, false), 0);
  ASSERT_EQ(fs.open("F.DAT", Access::kRead, Share::kDenyNone, &b), 0);
  fs.close(b);
  EXPECT_EQ(fs.open("F.DAT", Access::kReadWrite, Share::kDenyNone, &c), platform::dos::kAccessDenied);
  ASSERT_EQ(fs.open("F.DAT", Access::kRead, Share::kDenyNone, &c), 0);
  fs.close(c);
  fs.close(a);
}

// Shared and whole locks between two openers, on the disk and in memory alike:
// readers share, a writer shares with none, a lock is seen from the other opener,
// and a lock (or a folder's lock) that another holds is refused at once, not waited for.
TEST_F(FilesTest, SharedLocksAdmitReadersTogetherAndAWriterAlone) {
  platform::PosixFileSystem posix;
  platform::MemFileSystem mem(std::filesystem::current_path().string());
  std::ofstream("L.DAT") << "x";
  mem.put("L.DAT", "x");
  for (platform::FileSystem* fs : {static_cast<platform::FileSystem*>(&posix), static_cast<platform::FileSystem*>(&mem)}) {
    SCOPED_TRACE(fs == &posix ? "posix" : "memory");
    platform::Handle a = -1, b = -1, dir = -1, dir2 = -1;
    ASSERT_EQ(fs->open("L.DAT", Access::kReadWrite, Share::kDenyNone, &a), 0);
    ASSERT_EQ(fs->open("L.DAT", Access::kReadWrite, Share::kDenyNone, &b), 0);
    EXPECT_FALSE(fs->locked_elsewhere(a, 0, 1));
    ASSERT_EQ(fs->lock_shared(a, 0, 1), 0);
    EXPECT_EQ(fs->lock_shared(b, 0, 1), 0);  // two readers at once
    EXPECT_TRUE(fs->locked_elsewhere(a, 0, 1));
    EXPECT_EQ(fs->lock(a, 0, 1, false), platform::dos::kAccessDenied);  // a writer waits for the other reader
    EXPECT_EQ(fs->extended_error(), platform::dos::kLockViolation);
    ASSERT_EQ(fs->unlock(b, 0, 1), 0);
    EXPECT_FALSE(fs->locked_elsewhere(a, 0, 1));
    EXPECT_EQ(fs->lock(a, 0, 1, false), 0);  // the shared lock becomes whole
    EXPECT_EQ(fs->lock_shared(b, 0, 1), platform::dos::kAccessDenied);
    EXPECT_TRUE(fs->locked_elsewhere(b, 0, 1));
    EXPECT_FALSE(fs->locked_elsewhere(b, 1, 1));  // a byte beside it is free
    ASSERT_EQ(fs->lock_folder(".", &dir), 0);
    EXPECT_EQ(fs->lock_folder(".", &dir2), platform::dos::kAccessDenied);
    EXPECT_EQ(fs->extended_error(), platform::dos::kLockViolation);
    fs->close(dir);
    ASSERT_EQ(fs->lock_folder(".", &dir2), 0);
    fs->close(dir2);
    fs->close(a);  // closing gives the locks up
    EXPECT_FALSE(fs->locked_elsewhere(b, 0, 1));
    fs->close(b);
  }
}

TEST_F(FilesTest, FileErrorsAreDosNumbers) {
  platform::PosixFileSystem fs;
  platform::Handle h = -1;
  EXPECT_EQ(fs.open("MISSING.DAT", Access::kRead, Share::kDenyNone, &h), platform::dos::kFileNotFound);
  EXPECT_EQ(fs.open("NO/SUCH/DIR.DAT", Access::kRead, Share::kDenyNone, &h), platform::dos::kPathNotFound);
  EXPECT_EQ(fs.create("NOFOLDER/X.DAT", Share::kDenyNone, &h), platform::dos::kPathNotFound);
  EXPECT_EQ(fs.full_path("a/../b/./C.DAT"), std::filesystem::current_path().string() + "/b/C.DAT");
  // A full disk is its own error, not access denied.
  if (fs.open("/dev/full", Access::kWrite, Share::kDenyNone, &h) == 0) {
    size_t put = 0;
    EXPECT_EQ(fs.write_at(h, 0, "x", 1, &put), platform::dos::kDiskFull);
    fs.close(h);
  }
}

// A view's pages past the end of a file cut short read as zeros; the bytes still in
// the file read as they are.
TEST_F(FilesTest, AViewOfAFileCutShortReadsZerosPastTheCut) {
  {
    std::ofstream f("CUT.DAT", std::ios::binary);
    f << std::string(5000, 'x');
  }
  platform::PosixFileSystem fs;
  platform::Handle h = -1;
  ASSERT_EQ(fs.open("CUT.DAT", Access::kRead, Share::kDenyNone, &h), 0);
  const uint8_t* view = fs.map_view(h, 5000);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(::truncate("CUT.DAT", 100), 0);  // page 0 stays in the file, page 1 is gone
  EXPECT_EQ(view[99], 'x');
  EXPECT_EQ(view[4096], 0);
  EXPECT_EQ(view[4999], 0);
  ASSERT_EQ(::truncate("CUT.DAT", 0), 0);
  EXPECT_EQ(view[0], 0);
  fs.unmap_view(view, 5000);
  fs.close(h);
}

// A station walking a shared file looks at its header through a view, without the
// lock. Cut to nothing between two statements (as another process might), the file
// stops the station with its damaged-file error, not with a signal. In a child, so
// that the signal would end the child only.
TEST_F(FilesTest, AFileCutToNothingUnderAWalkingStationStopsItWithAFileError) {
  Station& s = shared_station();
  for (const char* name : {"ONE", "THREE", "TWO"}) s.add_name(name);
  ASSERT_EQ(s.run([&] {
    SET(s.names.name_key);
    NEXT(s.names.file);
  }), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (::truncate("NAMES.DAT", 0) != 0) _exit(2);
    const std::string halt = s.fatal([&] { NEXT(s.names.file); });
    std::ofstream("HALT.TXT") << halt;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::stringstream halt;
  halt << std::ifstream("HALT.TXT").rdbuf();
  EXPECT_NE(halt.str().find("/NAMES.DAT\r\nERROR CODE:36 INVALID DATA FILE\r\n"), std::string::npos) << halt.str();
  s.abandoned = true;
}

}  // namespace
}  // namespace tagset::files::testing
