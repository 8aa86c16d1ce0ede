// The spool of a print job: the bytes come back exactly as they were written, from
// memory and from the temporary file past it, which no one can see in the folder; a
// job that finds no room there is spoiled with a reason, and a spool emptied is as new.
#include "platform/spool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/temp_folder.h"

namespace tagset::platform {
namespace {

namespace fs = std::filesystem;

class SpoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.made()); }

  // Everything the spool holds, read back in pieces of at most `piece` bytes.
  static std::string read_back(Spool& s, size_t piece) {
    std::string out;
    for (std::string_view p; !(p = s.read(out.size(), piece)).empty();) out += p;
    return out;
  }
  static std::string bytes(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>(i * 7 % 256);  // NUL and 0xFF among them
    return out;
  }

  tagset::testing::TempFolder folder{"spool"};
  const std::string dir = folder.path();
};

TEST_F(SpoolTest, BytesComeBackAsWrittenFromMemoryAndFromTheFileNoneOfWhichHasAName) {
  struct Case {
    size_t size, write, piece;  // the job, the size of each write, of each read
  };
  const Case cases[] = {{0, 1, 8}, {15, 4, 8}, {16, 16, 16}, {17, 1, 5}, {100, 7, 3}, {1000, 33, 1000}, {4096, 1000, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Spool s(dir, 16);
    const std::string job = bytes(c.size);
    for (size_t at = 0; at < job.size(); at += c.write) ASSERT_TRUE(s.append(job.substr(at, c.write)));
    EXPECT_EQ(s.size(), job.size());
    EXPECT_EQ(read_back(s, c.piece), job);
    EXPECT_EQ(read_back(s, c.piece), job) << "read again, for a retry";
    EXPECT_TRUE(fs::is_empty(dir)) << "the file has no name in the folder";
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.read(0).size(), 0u);
    ASSERT_TRUE(s.append("next"));
    EXPECT_EQ(read_back(s, 8), "next") << "nothing of the job before";
  }
}

TEST_F(SpoolTest, AJobThatFindsNoRoomIsSpoiledWithTheReasonAndClearingStartsAfresh) {
  const std::string missing = dir + "/gone";
  Spool s(missing, 16);
  EXPECT_TRUE(s.append(bytes(16))) << "what fits in memory needs no file";
  EXPECT_FALSE(s.spoiled());
  EXPECT_FALSE(s.append("x"));
  EXPECT_TRUE(s.spoiled());
  EXPECT_EQ(s.error(), "The print job cannot be kept in the temporary folder " + missing + ": No such file or directory");
  EXPECT_FALSE(s.append("y")) << "a spoiled job takes no more";
  s.clear();
  EXPECT_FALSE(s.spoiled());
  EXPECT_TRUE(s.append("z"));
  fs::create_directory(missing);
  EXPECT_TRUE(s.append(bytes(40)));
  EXPECT_EQ(read_back(s, 64), "z" + bytes(40));
}

// The folder is the temporary folder of the moment the file is made: $TMPDIR, else /tmp.
TEST_F(SpoolTest, WithoutAFolderTheFileGoesToTmpdir) {
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  ::setenv("TMPDIR", (dir + "/nowhere").c_str(), 1);
  Spool s({}, 4);
  EXPECT_FALSE(s.append("too long"));
  EXPECT_EQ(s.error(), "The print job cannot be kept in the temporary folder " + dir + "/nowhere: No such file or directory");
  old ? ::setenv("TMPDIR", keep.c_str(), 1) : ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace tagset::platform
