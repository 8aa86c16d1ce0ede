// Names the program chose, on the POSIX file system: a link or anything but a plain
// file at such a name is refused (never opened, so never written, waited on or read
// through), and the reason is the extended error beside access denied.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix_files.h"
#include "platform/whole_file.h"

namespace tagset::platform {
namespace {

class PosixNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-names-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::ofstream(at("secret")) << "B's own";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  std::string read(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir;
};

TEST_F(PosixNamesTest, OpenAndCreateRefuseLinksAndAnythingButAPlainFile) {
  ASSERT_EQ(::symlink(at("secret").c_str(), at("LINK").c_str()), 0);
  ASSERT_EQ(::symlink(at("made-by-link").c_str(), at("DANGLING").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("FIFO").c_str(), 0600), 0);  // opened for reading or writing, it would wait
  ASSERT_EQ(::link(at("secret").c_str(), at("SECOND").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", at("DEVICE").c_str()), 0);
  struct Case {
    std::string name;
    DosError read, write, create;  // the extended error of each (0: admitted)
  };
  const Case cases[] = {
      {"LINK", dos::kLinkRefused, dos::kLinkRefused, dos::kLinkRefused},
      {"DANGLING", dos::kLinkRefused, dos::kLinkRefused, dos::kLinkRefused},
      {"FIFO", dos::kNotPlainFile, dos::kNotPlainFile, dos::kNotPlainFile},
      {"SECOND", 0, dos::kLinkRefused, dos::kLinkRefused},  // a hard link may be read, never written
      {"DEVICE", dos::kLinkRefused, dos::kLinkRefused, dos::kLinkRefused},
  };
  PosixFileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(fs.exists(at(c.name)));
    Handle h = -1;
    auto expect = [&](DosError e, DosError extended) {
      if (extended == 0) {
        EXPECT_EQ(e, dos::kOk);
        fs.close(h);
        return;
      }
      EXPECT_EQ(e, dos::kAccessDenied);
      EXPECT_EQ(fs.extended_error(), extended);
      EXPECT_EQ(h, -1);
    };
    expect(fs.open(at(c.name), Access::kRead, Share::kDenyNone, &h), c.read);
    expect(fs.open(at(c.name), Access::kReadWrite, Share::kDenyNone, &h), c.write);
    expect(fs.open(at(c.name), Access::kWrite, Share::kDenyNone, &h), c.write);
    expect(fs.create(at(c.name), Share::kDenyWrite, &h), c.create);
  }
  EXPECT_EQ(read("secret"), "B's own");
  EXPECT_FALSE(fs.exists(at("made-by-link")));
  Handle h = -1;
  EXPECT_EQ(fs.open("/dev/null", Access::kReadWrite, Share::kDenyNone, &h), dos::kAccessDenied);  // a device itself
  EXPECT_EQ(fs.extended_error(), dos::kNotPlainFile);
  // A folder is refused as before: access denied, nothing more to say.
  ASSERT_EQ(::mkdir(at("FOLDER").c_str(), 0700), 0);
  EXPECT_EQ(fs.open(at("FOLDER"), Access::kRead, Share::kDenyNone, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.extended_error(), dos::kAccessDenied);
}

TEST_F(PosixNamesTest, CreateMakesANewFileOrCutsAPlainOneThatIsThere) {
  PosixFileSystem fs;
  Handle h = -1;
  ASSERT_EQ(fs.create(at("NEW"), Share::kDenyWrite, &h), dos::kOk);
  size_t put = 0;
  ASSERT_EQ(fs.write_at(h, 0, "abc", 3, &put), dos::kOk);
  fs.close(h);
  ASSERT_EQ(fs.create(at("NEW"), Share::kDenyWrite, &h), dos::kOk);
  uint64_t size = 1;
  EXPECT_EQ(fs.size(h, &size), dos::kOk);
  EXPECT_EQ(size, 0u);
  // Another station has it open and denies writing: refused before anything is cut.
  Handle other = -1;
  ASSERT_EQ(fs.write_at(h, 0, "abc", 3, &put), dos::kOk);
  EXPECT_EQ(fs.create(at("NEW"), Share::kDenyWrite, &other), dos::kAccessDenied);
  EXPECT_EQ(fs.extended_error(), dos::kSharingViolation);
  fs.close(h);
  EXPECT_EQ(read("NEW"), "abc");
  EXPECT_EQ(fs.create(at("no-such-folder/NEW"), Share::kDenyWrite, &h), dos::kPathNotFound);
}

TEST_F(PosixNamesTest, WholeFilesAreReadOnlyWhenPlainAndOfASaneSize) {
  ASSERT_EQ(::symlink(at("secret").c_str(), at("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  std::ofstream(at("large")) << std::string(2000, 'x');
  struct Case {
    std::string path;
    Links links;
    WholeFile result;
  };
  const Case cases[] = {
      {at("secret"), Links::kRefuse, WholeFile::kRead},
      {at("link"), Links::kRefuse, WholeFile::kNotOpened},
      {at("link"), Links::kFollow, WholeFile::kRead},  // a file the user named
      {at("fifo"), Links::kRefuse, WholeFile::kNotRead},
      {at("fifo"), Links::kFollow, WholeFile::kNotRead},
      {"/dev/zero", Links::kFollow, WholeFile::kNotRead},
      {at("large"), Links::kFollow, WholeFile::kNotRead},
      {at("missing"), Links::kFollow, WholeFile::kNotOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "left over";
    EXPECT_EQ(read_whole_file(c.path, &text, 1000, c.links), c.result);
    EXPECT_EQ(text, c.result == WholeFile::kRead ? "B's own" : "");
  }
}

}  // namespace
}  // namespace tagset::platform
