// Starts that used to clash or halt: two first starts at once in an empty folder (and
// a data file that appears between a station's two opens), and a station halted by a
// fatal error keeping the header lock while its window waits.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include "fixture.h"
#include "platform/file_system_wrapper.h"
#include "platform/mem_files.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

// The program's start for one file: SHARE; a missing data file is created, a missing
// key file rebuilt, and the file shared again. True when it ends shared.
bool open_as_the_program_does(Station& s, Operand file) {
  uint16_t e = s.run([&] { SHARE(file); });
  if (e == kErrFileNotFound) {
    s.run([&] { CREATE(file); });
    s.run([&] { CLOSE(file); });
    e = s.run([&] { SHARE(file); });
  } else if (e == kErrRebuildKeys) {
    s.run([&] { CLOSE(file); });
    s.run([&] { BUILD(file); });
    s.run([&] { CLOSE(file); });
    e = s.run([&] { SHARE(file); });
  }
  return e == kErrNone;
}

TEST_F(FilesTest, TwoFirstStartsAtOnceInAnEmptyFolderBothOpenEveryFile) {
  for (int round = 0; round < 20; ++round) {
    const std::string folder = dir_ + "/round" + std::to_string(round);
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> pids;
    for (int c = 0; c < 2; ++c) {
      fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        alarm(20);
        char b;
        if (read(go[0], &b, 1) != 1) _exit(2);
        Station st(true);
        bool ok = true;
        for (Operand f : {st.names.file, st.ret.file, st.cat.file}) ok = open_as_the_program_does(st, f) && ok;
        if (ok) st.add_name("STATION " + std::to_string(c));
        _exit(ok ? 0 : 1);
      }
      pids.push_back(pid);
    }
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    for (pid_t p : pids) {
      int status = 0;
      ASSERT_EQ(waitpid(p, &status, 0), p);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": " << status;
    }
    close(go[0]);
    close(go[1]);
    for (const char* name : {"NAMES.DAT", "RET_ADDR.DAT", "CATEGORY.DAT"}) EXPECT_GE(file_size(name), 189u) << name;
    EXPECT_EQ(check_tree("NAMES.K01").size(), 2u) << "round " << round;
    if (HasFailure()) return;
  }
}

// The file appears between the station's two opens (another station's CREATE renames
// it into place just then): it is opened read/write, never read-only.
TEST(FirstStart, ADataFileMadeBetweenTheTwoOpensIsOpenedForWriting) {
  class MadeMeanwhile final : public platform::FileSystemWrapper {
   public:
    using FileSystemWrapper::FileSystemWrapper;
    platform::DosError open(const std::string& p, platform::Access a, platform::Share s, platform::Handle* h) override {
      if (!made_ && a == platform::Access::kReadWrite && p.ends_with("NAMES.DAT")) {
        made_ = true;
        *h = -1;
        return platform::dos::kFileNotFound;  // not there yet
      }
      return FileSystemWrapper::open(p, a, s, h);
    }

   private:
    bool made_ = false;
  };
  platform::MemFileSystem fs;
  seed_names(&fs, 2);
  MadeMeanwhile meanwhile(fs);
  Station s(false, &meanwhile);
  ASSERT_TRUE(open_as_the_program_does(s, s.names.file)) << s.halt;
  s.add_name("SAVED");
  EXPECT_EQ(s.names_in_order(), (std::vector<std::string>{"NAME 10", "NAME 11", "SAVED"}));
}

TEST_F(FilesTest, AStationHaltedByAFatalErrorLeavesTheHeaderLockFreeWhileItsWindowWaits) {
  Station& s = shared_station();
  s.add_name("ONE");
  s.add_name("TWO");
  // The key file loses its entries: the DELETE cannot find the record's entry. The
  // file is opened again after the damage, which moves no change stamp: the nodes the
  // station kept of its own ADDs would otherwise still stand.
  {
    std::fstream k("NAMES.K01", std::ios::in | std::ios::out | std::ios::binary);
    k.seekp(512);
    k.put(0);
  }
  ASSERT_EQ(s.run([&] {
    CLOSE(s.names.file);
    SHARE(s.names.file);
    GET(s.names.file, s.n(1));
  }), kErrNone);
  bool free_while_shown = false;
  s.rt().ui.halt_message = [&](std::string_view text) {
    s.halt = std::string(text);
    platform::PosixFileSystem other;
    platform::Handle h = -1;
    if (other.open("NAMES.DAT", platform::Access::kReadWrite, platform::Share::kDenyNone, &h) == 0) {
      free_while_shown = other.lock(h, 0, 1, false) == 0;
      other.close(h);
    }
  };
  const std::string halt = s.fatal([&] { DELETE(s.names.file); });
  EXPECT_NE(halt.find("UNABLE TO DELETE KEY"), std::string::npos) << halt;
  EXPECT_TRUE(free_while_shown);
  s.abandoned = true;
}

}  // namespace
}  // namespace tagset::files::testing
