// The per-user file of where the next label job starts on each stock.
#include "print/label_positions.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace tagset::print
