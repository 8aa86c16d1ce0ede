// The per-user file of where the next label job starts on each stock.
#include "print/label_positions.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace tagset::print {
namespace {

TEST(LabelPositions, TheFileLivesInTheUsersStateFolder) {
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const char* old_home = std::getenv("HOME");
  const std::string keep_state = old_state ? old_state : "", keep_home = old_home ? old_home : "";
  ::setenv("HOME", "/home/ann", 1);
  ::setenv("XDG_STATE_HOME", "/var/state/ann", 1);
  EXPECT_EQ(LabelPositions::default_path(), "/var/state/ann/tagset/label-positions");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
  EXPECT_EQ(LabelPositions::default_path(), "/home/ann/.local/state/tagset/label-positions");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(LabelPositions::default_path(), "/home/ann/.local/state/tagset/label-positions");
  old_state ? ::setenv("XDG_STATE_HOME", keep_state.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  old_home ? ::setenv("HOME", keep_home.c_str(), 1) : ::unsetenv("HOME");
}

TEST(LabelPositions, EachStockKeepsItsOwnNextCell) {
  const std::string dir = ::testing::TempDir() + "/positions-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  const std::string path = dir + "/tagset/label-positions";
  LabelPositions p(path);
  EXPECT_EQ(p.next_cell("Avery 5160", 30), 1);  // no file yet
  ASSERT_TRUE(p.remember("Avery 5160", 9));
  ASSERT_TRUE(p.remember("Avery L7160", 4));
  ASSERT_TRUE(p.remember("Avery 5160", 12));
  EXPECT_EQ(p.next_cell("Avery 5160", 30), 12);
  EXPECT_EQ(p.next_cell("Avery L7160", 21), 4);
  EXPECT_EQ(p.next_cell("Avery L7160", 3), 1);  // beyond the sheet: start it anew
  // Lines that are not "cell<TAB>stock" are passed over.
  {
    std::ofstream(path, std::ios::app) << "garbage\n0\tZero\nx\tNope\n";
  }
  EXPECT_EQ(p.next_cell("Avery 5160", 30), 12);
  EXPECT_EQ(p.next_cell("Zero", 30), 1);
  ASSERT_TRUE(p.remember("Avery 5160", 1));
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "1\tAvery 5160\n4\tAvery L7160\n");
  std::filesystem::remove_all(dir);
}

TEST(LabelPositions, TwoProgramsRememberingAtOnceKeepBothStocks) {
  const std::string dir = ::testing::TempDir() + "/positions-lock-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  const std::string path = dir + "/tagset/label-positions";
  LabelPositions p(path);
  ASSERT_TRUE(p.remember("Avery 5160", 9));
  // Another program of the user's holds the lock while it writes its stock in.
  const int other = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  std::thread mine([&p] { EXPECT_TRUE(p.remember("Avery L7160", 4)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for it to read too early, were it let
  std::ofstream(path) << "9\tAvery 5160\n17\tDymo 99010\n";
  ::close(other);
  mine.join();
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "9\tAvery 5160\n4\tAvery L7160\n17\tDymo 99010\n");
  std::filesystem::remove_all(dir);
}

// The state file is the user's, but whatever stands at its name is looked at first:
// only a plain file of a sane size is read, and only a plain file (or none) replaced.
TEST(LabelPositions, OnlyAPlainFileIsReadOrReplacedNeverALinkAFifoOrADevice) {
  const std::string dir = ::testing::TempDir() + "/positions-odd-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/tagset");
  const std::string path = dir + "/tagset/label-positions", secret = dir + "/secret";
  std::ofstream(secret) << "9\tAvery 5160\n";
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to a file", [&] { std::filesystem::create_symlink(secret, path); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},  // an open of it would wait for ever
      {"too large", [&] { std::ofstream(path) << "9\tAvery 5160\n" << std::string(2 << 20, '#'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    c.make();
    LabelPositions p(path);
    EXPECT_EQ(p.next_cell("Avery 5160", 30), 1);
    const bool plain = std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
    EXPECT_EQ(p.remember("Avery 5160", 12), plain);  // a plain file, however large, is replaced
    EXPECT_EQ(read(secret), "9\tAvery 5160\n");
  }
  EXPECT_EQ(read(path), "12\tAvery 5160\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tagset::print
