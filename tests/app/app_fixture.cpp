#include "app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program.h"
#include "core/program.h"
#include "core/startup.h"
#include "screen/install.h"

namespace tagset::app::testing {

AppFixture::AppFixture() {
  char buf[4096];
  previous_cwd_ = getcwd(buf, sizeof buf) ? buf : ".";
  std::string templ = (std::filesystem::temp_directory_path() / "tagset-app-XXXXXX").string();
  folder_ = mkdtemp(templ.data()) ? templ : std::string();
  EXPECT_FALSE(folder_.empty());
  EXPECT_EQ(chdir(folder_.c_str()), 0);
}

AppFixture::~AppFixture() {
  EXPECT_EQ(chdir(previous_cwd_.c_str()), 0);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

int AppFixture::run(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"tagset"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Program program;
  build_program(program);
  program.on_start = [] { screen::install_screen_hooks(); };
  RunOptions options;
  options.install_signals = false;
  return run_program(platform::Platform{&clock, &term, &files, &printer}, static_cast<int>(argv.size()),
                     argv.data(), program, options);
}

bool AppFixture::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::vector<uint8_t> AppFixture::file_bytes(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppFixture::expect_text(int row, int col, std::string text) {
  term.push_hook([row, col, text](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(row, col, static_cast<int>(text.size())), text) << "at row " << row << ", column " << col
                                                                     << "\n" << t.dump();
  });
}

void AppFixture::start_program() {
  // The start screen's menu begins on " START PROGRAM ".
  key(keys::kEnter);
}

}  // namespace tagset::app::testing
