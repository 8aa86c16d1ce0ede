// The POSIX file system: DOS share modes between open file descriptions, errors, and
// views of files that another process cuts short.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "files/internal.h"
#include "fixture.h"
#include "platform/mem_files.h"

namespace tagset::files::testing {
namespace {

using platform::Access;
using platform::Share;

// Three names in the station's file, and the station on the first in name order.
void walk_to_first(Station& s) {
  for (const char* name : {"ONE", "THREE", "TWO"}) s.add_name(name);
  ASSERT_EQ(s.run([&] {
    SET(s.names.name_key);
    NEXT(s.names.file);
  }), 0);
}

// Runs `body` in a child process (so that a signal it meets ends the child only) and
// returns the text it gave back; empty, with a failure, when the child did not end well.
std::string in_child(const std::function<std::string()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string text = body();
    std::ofstream("CHILD.TXT") << text;
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child ended with status " << status;
    return "";
  }
  std::stringstream text;
  text << std::ifstream("CHILD.TXT").rdbuf();
  return text.str();
}


// Opens one file twice in the same process, so the share modes have to hold between two handles
// and not merely between processes.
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
  // An open is refused when either side's share mode denies the access the other has. In the fifth
  // row the second opener only reads, but it denies writing to a first one that writes.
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
    // A refused open is expected to leave b at -1, so only a handle that was really opened is
    // closed below.
    platform::Handle a = -1, b = -1;
    ASSERT_EQ(fs.open("F.DAT", c.first_access, c.first_share, &a), 0);
    const platform::DosError e = fs.open("F.DAT", c.second_access, c.second_share, &b);
    if (c.admitted) {
      EXPECT_EQ(e, 0);
    } else {
      // The open returns the general error, and extended_error gives the precise reason.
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
  // Classic POSIX record locks are dropped when a process closes any descriptor of the file, so
  // opening and closing b puts that case to the test.
  ASSERT_EQ(fs.open("F.DAT", Access::kRead, Share::kDenyNone, &b), 0);
  fs.close(b);
  // A writer is still refused and a reader still admitted, so the share mode of a is in force.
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
  const uint64_t faults = fs.view_faults();
  EXPECT_EQ(view[99], 'x');
  EXPECT_EQ(fs.view_faults(), faults);
  EXPECT_EQ(view[4096], 0);
  EXPECT_EQ(fs.view_faults(), faults + 1) << "a reader can tell that it read zeros past a cut";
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
  ASSERT_NO_FATAL_FAILURE(walk_to_first(s));
  const std::string halt = in_child([&] {
    if (::truncate("NAMES.DAT", 0) != 0) return std::string("not cut");
    return s.fatal([&] { NEXT(s.names.file); });
  });
  EXPECT_NE(halt.find("/NAMES.DAT\r\nERROR CODE:36 INVALID DATA FILE\r\n"), std::string::npos) << halt;
  s.abandoned = true;
}

// While the program waits for a key, a station gives back its views and the nodes it
// keeps of a local key file; a walk in name order goes on after the wait from where it
// was, every name once and in order.
TEST_F(FilesTest, AWalkGoesOnInOrderAfterAWaitGaveBackTheViewsAndTheNodesKept) {
  Station& s = shared_station();
  std::vector<std::string> added;
  for (int i = 0; i < 400; ++i) added.push_back("NAME " + std::to_string(100000 + (i * 7919) % 400));
  for (const std::string& name : added) s.add_name(name);
  std::sort(added.begin(), added.end());
  std::vector<std::string> walked;
  s.run([&] { SET(s.names.name_key); });
  for (int i = 0; i < 401 && s.run([&] { NEXT(s.names.file); }) == kErrNone; ++i) {
    walked.push_back(s.text(s.names.name));
    if (i == 150) s.run([&] { s.rt().before_key_wait(); });
  }
  EXPECT_EQ(walked, added);
}

// A station that looked at the header's view while the file was cut to nothing, the
// file then written back whole (as a restore from a copy might), reads on as before:
// the view that read zeros is given up, not trusted from then on. In a child, as above.
TEST_F(FilesTest, AHeaderViewThatMetACutIsGivenUpAndTheFileReadAgain) {
  Station& s = shared_station();
  ASSERT_NO_FATAL_FAILURE(walk_to_first(s));
  const std::vector<uint8_t> whole = bytes("NAMES.DAT");
  const std::string seen = in_child([&] {
    if (::truncate("NAMES.DAT", 0) != 0) return std::string("not cut");
    bool unchanged = true;
    s.run([&] { unchanged = header_unchanged(file_of(s.names.file, "TEST")); });
    {
      std::ofstream back("NAMES.DAT", std::ios::binary | std::ios::in | std::ios::out);
      back.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
    }
    const uint16_t error = s.run([&] { NEXT(s.names.file); });
    return std::string(unchanged ? "unchanged " : "changed ") + std::to_string(error) + " " + s.text(s.names.name);
  });
  EXPECT_EQ(seen, "changed 0 THREE");
  s.abandoned = true;
}

// Records are read through a view of the whole data file. Cut short past its first
// page under a station that has read through the view, the file stops the station with
// its damaged-file error when a record past the cut is read, as a read of the file
// would, never with a record of zeros. In a child, as above.
TEST_F(FilesTest, ARecordPastACutUnderTheViewIsADamagedFileNotARecordOfZeros) {
  Station& s = shared_station();
  for (int i = 0; i < 100; ++i) s.add_name("NAME " + std::to_string(1000 + i));
  ASSERT_EQ(s.run([&] {
    SET(s.names.name_key);
    NEXT(s.names.file);  // the view is made, of the whole file
  }), 0);
  const std::string halt = in_child([&] {
    if (::truncate("NAMES.DAT", 4096) != 0) return std::string("not cut");
    // Record 30 lies past the first page, and is not among those the station keeps.
    return s.fatal([&] { GET(s.names.file, s.n(30)); });
  });
  EXPECT_NE(halt.find("/NAMES.DAT\r\nERROR CODE:36 INVALID DATA FILE\r\n"), std::string::npos) << halt;
  s.abandoned = true;
}

}  // namespace
}  // namespace tagset::files::testing
