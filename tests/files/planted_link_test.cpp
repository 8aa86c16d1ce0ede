// A link that someone else put in the shared data folder, at any name the files
// open or make there, is never followed: the file it leads to stays as it was (or is
// never made), and the station is told which name is a link.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "files/internal.h"
#include "platform/mem_files.h"
#include "fixture.h"

namespace tagset::files::testing {
namespace {

class PlantedLinkTest : public FilesTest {
 protected:
  // B's private file, outside the data folder, and where a dangling link would lead.
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::create_directory("home");
    std::ofstream("home/secret") << "B's own\n";
    ::chmod("home/secret", 0600);
  }
  static void plant(const std::string& name, bool dangling) {
    std::filesystem::remove(name);
    ASSERT_EQ(::symlink(dangling ? "home/made-by-link" : "home/secret", name.c_str()), 0) << name;
  }
  static std::string text(const std::string& path) {
    const auto b = bytes(path);
    return std::string(b.begin(), b.end());
  }
  // The report's lines after its first (which has the date and time).
  static std::string report_lines(const std::string& halt) { return halt.substr(halt.find("\r\n") + 2); }
};

TEST_F(PlantedLinkTest, NoNameTheFilesOpenOrMakeIsFollowed) {
  struct Case {
    std::string name;                                 // the link
    std::function<void(PlantedLinkTest&, Station&)> before;  // the files as the case needs them
    std::function<void(Station&)> statement;
    bool fatal;  // a fatal error (else the statement's error code)
  };
  auto close_names = [](PlantedLinkTest&, Station& s) { ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone); };
  const Case cases[] = {
      {"NAMES.DAT", nullptr, [](Station& s) { SHARE(s.names.file); }, false},
      {"NAMES.K01", close_names, [](Station& s) { SHARE(s.names.file); }, false},
      {"NAMES.JNL", close_names, [](Station& s) { SHARE(s.names.file); }, true},
      {"NAMES.DAT~", nullptr, [](Station& s) { CREATE(s.names.file); }, false},
      {"NAMES.K01~", close_names, [](Station& s) { BUILD(s.names.file); }, true},
      {"NAMES.KTP",
       [](PlantedLinkTest&, Station& s) {
         for (int i = 0; i < 40; ++i) s.add_name("N" + std::to_string(97 * i % 41));
         ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
         RuntimeScope scope(s.rt());
         s.rt().layer<FileTable>().build_budget = 1;  // sorted runs on the disk
       },
       [](Station& s) { BUILD(s.names.file); }, true},
      {"CATEGORY.BLD",
       [](PlantedLinkTest&, Station& s) {
         s.add_category(4, "Friends");
         s.add_category(5, "Family");
         {
           std::fstream f("CATEGORY.DAT", std::ios::in | std::ios::out | std::ios::binary);
           f.seekp(189 + 27 + 5);  // record 2 gets record 1's number
           f.write("\x04\x00", 2);
         }
         ASSERT_EQ(s.run([&] { CLOSE(s.cat.file); }), kErrNone);
       },
       [](Station& s) { BUILD(s.cat.file); }, true},
  };
  for (const Case& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(c.name + (dangling ? " (dangling)" : ""));
      for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename() != "home") std::filesystem::remove(e.path());
      stations_.clear();
      Station& s = c.before ? shared_station() : station();
      if (c.before) c.before(*this, s);
      plant(c.name, dangling);
      plant("TRELVON.DMP", dangling);  // a fatal error's dump goes nowhere else either
      const std::string message = c.name + " IS A LINK - NOT USED";
      if (c.fatal) {
        const std::string halt = s.fatal([&] { c.statement(s); });
        EXPECT_EQ(report_lines(halt), dir_ + "/" + c.name + " :96\r\nERROR CODE:999 " + message +
                                          "\r\nDOS ERROR :5 ACCESS DENIED\r\n");
      } else {
        EXPECT_EQ(s.run([&] { c.statement(s); }), kErrCustomMessage);
        RuntimeScope scope(s.rt());
        EXPECT_EQ(error_text(), message);
      }
      EXPECT_EQ(text("home/secret"), "B's own\n");
      EXPECT_FALSE(std::filesystem::exists("home/made-by-link"));
      EXPECT_TRUE(std::filesystem::is_symlink(c.name));  // left for the user to look at
    }
  }
}

// A FIFO in place of a file would keep the station waiting in its open for ever.
TEST_F(PlantedLinkTest, AFifoAtAFileNameIsNotOpenedAndSaidToBeNoPlainFile) {
  Station& s = shared_station();
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  std::filesystem::remove("NAMES.K01");
  ASSERT_EQ(::mkfifo("NAMES.K01", 0600), 0);
  EXPECT_EQ(s.run([&] { SHARE(s.names.file); }), kErrCustomMessage);
  RuntimeScope scope(s.rt());
  EXPECT_EQ(error_text(), "NAMES.K01 IS NOT A PLAIN FILE");
}

// The in-memory file system refuses links as the disk does, so that the stations'
// answer to one can be tried without a disk.
TEST(PlantedLinkInMemory, ALinkAtTheJournalStopsTheStationNamingIt) {
  platform::MemFileSystem fs;
  fs.put("/home/b/secret", "B's own");
  {
    Station s(false, &fs);
    ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
    ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  }
  fs.put_link("NAMES.JNL", "/home/b/secret");
  Station s(false, &fs);
  const std::string halt = s.fatal([&] { SHARE(s.names.file); });
  EXPECT_EQ(halt.substr(halt.find("\r\n") + 2),
            "/mem/NAMES.JNL :96\r\nERROR CODE:999 NAMES.JNL IS A LINK - NOT USED\r\nDOS ERROR :5 ACCESS DENIED\r\n");
  EXPECT_EQ(fs.contents("/home/b/secret"), "B's own");
  EXPECT_TRUE(fs.is_link("NAMES.JNL"));
}

}  // namespace
}  // namespace tagset::files::testing
