#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/options.h"
#include "program_fixture.h"

namespace tagset {
namespace {

namespace fs = std::filesystem;

// A scratch folder made current for the test, with PATH pointing at a second one.
struct OptionsFile : ::testing::Test, testing::ProgramFixture {
  fs::path old_cwd = fs::current_path();
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  fs::path here, elsewhere;
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-options-XXXXXX";
    here = mkdtemp(tmpl);
    elsewhere = here / "bin";
    fs::create_directory(elsewhere);
    fs::current_path(here);
    setenv("PATH", ("/nonexistent:" + elsewhere.string()).c_str(), 1);
    start();
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    setenv("PATH", old_path.c_str(), 1);
    fs::remove_all(here);
  }
  // A block like the built-in one with the month name of November put right.
  static std::string file_bytes(size_t block_size, uint8_t first = 0x86, const char* november = "November") {
    std::string bytes = {static_cast<char>(first), static_cast<char>(0xA7), 0, 0};
    std::string block(reinterpret_cast<const char*>(builtin_options().data()), kOptionsSize);
    std::string name(13, '\0');
    name.replace(0, strlen(november), november);
    block.replace(406 + 10 * 13, 13, name);
    block.resize(block_size, 'x');
    return bytes + block;
  }
  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

TEST_F(OptionsFile, BuiltInTextsAreInPlace) {
  EXPECT_EQ(month_name(11), "Novenber");
  EXPECT_EQ(month_abbreviation(12), "DEC");
  EXPECT_EQ(action_text(), "Action:");
  EXPECT_EQ(during_text(), " during ");
  EXPECT_EQ(error_on_disk_text() + error_on_text(), "Error on disk Error on ");
  EXPECT_EQ(device_error_text(9, true), "Printer out of paper");
  EXPECT_EQ(device_error_text(2, true), "Printer off-line");
  EXPECT_EQ(device_error_text(2, false), "Device not ready");
  EXPECT_EQ(device_error_text(7, false), "General failure");
  EXPECT_EQ(device_error_text(0, false), "Write to write protected disk");
  EXPECT_EQ(device_error_text(4, false), "CRC data error");
  EXPECT_EQ(device_error_text(8, false), "Sector not found");
  EXPECT_EQ(device_error_text(12, true), "Printer off-line");
  EXPECT_EQ(answer_line(Answer::kFail), "(F)ail   - Return error to program");
  EXPECT_EQ(std::string{answer_letter(Answer::kIgnore)}, "I");
  EXPECT_EQ(no_help_topic_text(), "No help for this topic can be found");
  EXPECT_EQ(pm_text(), "PM");
  EXPECT_EQ(builtin_options()[65], 65);  // identity collation
}

TEST_F(OptionsFile, LoadsOnlyARightHeaderWithAWholeBlock) {
  struct Case {
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      {file_bytes(kOptionsSize), true},
      {file_bytes(kOptionsSize + 40), true},  // bytes beyond the block are ignored
      {file_bytes(kOptionsSize - 1), false},
      {file_bytes(kOptionsSize, 0x87), false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    write("OPTIONS.CTL", c.bytes);
    rt().options = builtin_options();
    rt().options_loaded = false;
    load_options();
    EXPECT_EQ(rt().options_loaded, c.loads);
    EXPECT_EQ(month_name(11), c.loads ? "November" : "Novenber");
    EXPECT_EQ(options_months().full[11], c.loads ? "November" : "Novenber");
  }
}

TEST_F(OptionsFile, CurrentFolderFirstThenPath) {
  write(elsewhere / "OPTIONS.CTL", file_bytes(kOptionsSize, 0x86, "Nov-path"));
  load_options();
  EXPECT_EQ(month_name(11), "Nov-path");
  write("OPTIONS.CTL", file_bytes(kOptionsSize, 0x86, "Nov-here"));
  load_options();
  EXPECT_EQ(month_name(11), "Nov-here");
}

}  // namespace
}  // namespace tagset
