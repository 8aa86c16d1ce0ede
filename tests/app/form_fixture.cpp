#include "form_fixture.h"

#include "app/globals.h"
#include "app/program.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "files/statements.h"
#include "screen/help.h"
#include "screen/install.h"

namespace tagset::app::testing {

using files::testing::Station;

namespace {

// A station with the three files created (when missing) and shared.
void share_all(Station& s) {
  for (Operand f : {s.names.file, s.ret.file, s.cat.file}) {
    if (s.run([&] { files::SHARE(f); }) == 2) {
      s.run([&] { files::CREATE(f); });
      s.run([&] { files::CLOSE(f); });
      s.run([&] { files::SHARE(f); });
    }
  }
}

}  // namespace

int FormFixture::drive(std::function<void()> body) {
  const char* argv[] = {"tagset"};
  Program program;
  build_program(program);
  auto& main = const_cast<ProcedureInfo&>(*program.by_name("TAGSET"));
  main.code = [this, body] {
    screen::set_help_file("TAGHELP.HLP");
    for (Operand f : {G.nam.file, G.ret.file, G.cat.file}) {
      files::SHARE(f);
      if (error_code() == 2) {
        files::CREATE(f);
        files::CLOSE(f);
        files::SHARE(f);
      }
    }
    body();
    action_after = get_long(G.action);
  };
  for (const auto& [name, code] : stand_ins) const_cast<ProcedureInfo&>(*program.by_name(name)).code = code;
  program.on_start = [] { screen::install_screen_hooks(); };
  RunOptions options;
  options.install_signals = false;
  return run_program(platform::Platform{&clock, &term, &files, &printer}, 1, argv, program, options);
}

void FormFixture::remove_files() {
  for (const char* f :
       {"NAMES.DAT", "NAMES.K01", "RET_ADDR.DAT", "RET_ADDR.K01", "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02"})
    std::filesystem::remove(path(f));
}

void FormFixture::other_station(const std::function<void(Station&)>& act) {
  Station s;
  share_all(s);
  act(s);
}

void FormFixture::seed_category(int no, const std::string& name) {
  Station s;
  share_all(s);
  s.add_category(static_cast<int16_t>(no), name);
}

void FormFixture::seed_name(const std::string& name, const std::string& address, int cat1) {
  Station s;
  share_all(s);
  s.add_name(name, static_cast<int16_t>(cat1));
  if (!address.empty()) {
    s.set(s.names.address, address);
    s.run([&] { files::PUT(s.names.file); });
  }
}

void FormFixture::seed_return(const std::string& name, const std::string& address) {
  Station s;
  share_all(s);
  s.set(s.ret.record, "");
  s.set(s.ret.name, name);
  s.set(s.ret.address, address);
  EXPECT_EQ(s.run([&] { files::ADD(s.ret.file); }), 0);
}

void FormFixture::position_category(int no) {
  put(G.cat.CAT_NO, no);
  files::GET(G.cat.file, G.cat.CAT_KEY);
  EXPECT_EQ(error_code(), 0) << "category " << no;
}

void FormFixture::position_first(Operand file, Operand key) {
  files::SET(key);
  files::NEXT(file);
  EXPECT_EQ(error_code(), 0);
}

std::vector<std::pair<int, std::string>> FormFixture::categories() {
  Station s;
  share_all(s);
  std::vector<std::pair<int, std::string>> out;
  s.run([&] { files::SET(s.cat.cat_key); });
  for (;;) {
    if (s.run([&] { files::NEXT(s.cat.file); }) != 0) break;
    out.emplace_back(s.number(s.cat.cat_no), s.text(s.cat.category));
    bool eof = false;
    s.run([&] { eof = files::IS_EOF(s.cat.file); });
    if (eof) break;
  }
  return out;
}

std::vector<FormFixture::Person> FormFixture::people() {
  Station s;
  share_all(s);
  std::vector<Person> out;
  s.run([&] { files::SET(s.names.file); });
  for (;;) {
    if (s.run([&] { files::NEXT(s.names.file); }) != 0) break;
    Person p{s.text(s.names.name), s.text(s.names.address), s.text(s.names.address1), s.text(s.names.city), {}};
    for (int i = 0; i < 6; ++i) p.cat[i] = s.number(s.names.cat[i]);
    out.push_back(p);
    bool eof = false;
    s.run([&] { eof = files::IS_EOF(s.names.file); });
    if (eof) break;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> FormFixture::returns() {
  Station s;
  share_all(s);
  std::vector<std::pair<std::string, std::string>> out;
  s.run([&] { files::SET(s.ret.file); });
  for (;;) {
    if (s.run([&] { files::NEXT(s.ret.file); }) != 0) break;
    out.emplace_back(s.text(s.ret.name), s.text(s.ret.address));
    bool eof = false;
    s.run([&] { eof = files::IS_EOF(s.ret.file); });
    if (eof) break;
  }
  return out;
}

std::pair<int, int> FormFixture::find(const platform::MemTerminal& t, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    const std::string row = t.row_text(r);
    const size_t at = row.find(text);
    if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
  }
  return {0, 0};
}

}  // namespace tagset::app::testing
