#include "app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/globals.h"
#include "app/assemble_program.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "files/statements.h"
#include "screen/install.h"

namespace tagset::app::testing {

int run_whole_program(platform::Platform p, const std::vector<std::string>& args,
                      const std::function<void(Program&)>& adjust) {
  std::vector<const char*> argv = {"tagset"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Program program;
  build_program(program);
  program.on_start = [] { screen::install_screen_hooks(); };
  if (adjust) adjust(program);
  RunOptions options;
  options.install_signals = false;
  return run_program(p, static_cast<int>(argv.size()), argv.data(), program, options);
}

void share_or_create_files() {
  for (Operand file : {G.names.file, G.returns.file, G.categories.file}) {
    files::SHARE(file);
    if (error_code() == kErrFileNotFound) {
      files::CREATE(file);
      files::CLOSE(file);
      files::SHARE(file);
    }
    EXPECT_EQ(error_code(), kErrNone) << error_text();
  }
}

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
  return run_whole_program(platform::Platform{&clock, &term, &files, &printer}, args);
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

void AppFixture::expect_on_screen(const std::string& text) {
  at_this_point([text](platform::MemTerminal& t) { EXPECT_NE(find(t, text).first, 0) << text << "\n" << t.dump(); });
}

void AppFixture::expect_note(const std::string& text) {
  const size_t before = text.size() >= 80 ? 0 : (80 - text.size() + 1) / 2;
  std::string row = std::string(before, ' ') + text;
  row.resize(80, ' ');
  at_this_point([row](platform::MemTerminal& t) { EXPECT_EQ(t.row_text(25), row) << t.dump(); });
}

std::pair<int, int> AppFixture::find(const platform::MemTerminal& t, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    const size_t at = t.row_text(r).find(text);
    if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
  }
  return {0, 0};
}

void AppFixture::remove_files() {
  for (const char* f :
       {"NAMES.DAT", "NAMES.K01", "RET_ADDR.DAT", "RET_ADDR.K01", "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02"})
    std::filesystem::remove(path(f));
}

void AppFixture::start_program() {
  // The start screen's menu begins on " START PROGRAM ".
  key(keys::kEnter);
}

}  // namespace tagset::app::testing
