#include "form_fixture.h"

#include <cmath>

#include "app/globals.h"
#include "app/assemble_program.h"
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

// Reads `file` through in the order of `order` (a key, or the file for record order)
// and hands each record to `take` while it is in the buffer.
void each_record(Station& s, Operand file, Operand order, const std::function<void()>& take) {
  s.run([&] { files::SET(order); });
  for (;;) {
    if (s.run([&] { files::NEXT(file); }) != 0) break;
    take();
    bool eof = false;
    s.run([&] { eof = files::IS_EOF(file); });
    if (eof) break;
  }
}

}  // namespace

int FormFixture::drive(std::function<void()> body) {
  return run_whole_program(platform::Platform{&clock, &term, &files, &printer}, {}, [&](Program& program) {
    const_cast<ProcedureInfo&>(*program.by_name("TAGSET")).code = [this, body] {
      screen::set_help_file("TAGHELP.HLP");
      share_or_create_files();
      body();
      action_after = get_long(G.action);
    };
    for (const auto& [name, code] : stand_ins) const_cast<ProcedureInfo&>(*program.by_name(name)).code = code;
  });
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

void FormFixture::seed_name(const std::string& name, const std::string& address, int cat1, int64_t phone) {
  Station s;
  share_all(s);
  s.add_name(name, static_cast<int16_t>(cat1));
  if (!address.empty() || phone != 0) {
    s.set(s.names.address, address);
    s.run([&] {
      put_real(s.names.phone, static_cast<double>(phone));
      files::PUT(s.names.file);
    });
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
  put(G.categories.cat_no, no);
  files::GET(G.categories.file, G.categories.cat_key);
  EXPECT_EQ(error_code(), kErrNone) << "category " << no;
}

void FormFixture::position_first(Operand file, Operand key) {
  files::SET(key);
  files::NEXT(file);
  EXPECT_EQ(error_code(), kErrNone);
}

std::vector<std::pair<int, std::string>> FormFixture::categories() {
  Station s;
  share_all(s);
  std::vector<std::pair<int, std::string>> out;
  each_record(s, s.cat.file, s.cat.cat_key, [&] { out.emplace_back(s.number(s.cat.cat_no), s.text(s.cat.category)); });
  return out;
}

std::vector<FormFixture::Person> FormFixture::people() {
  Station s;
  share_all(s);
  std::vector<Person> out;
  each_record(s, s.names.file, s.names.file, [&] {
    Person p{s.text(s.names.name), s.text(s.names.address), s.text(s.names.address1), s.text(s.names.city), {}};
    for (int i = 0; i < 6; ++i) p.cat[i] = s.number(s.names.cat[i]);
    p.state = s.text(s.names.state);
    s.run([&] { p.phone = std::llround(get_real(s.names.phone)); });
    out.push_back(p);
  });
  return out;
}

std::vector<std::pair<std::string, std::string>> FormFixture::returns() {
  Station s;
  share_all(s);
  std::vector<std::pair<std::string, std::string>> out;
  each_record(s, s.ret.file, s.ret.file, [&] { out.emplace_back(s.text(s.ret.name), s.text(s.ret.address)); });
  return out;
}

}  // namespace tagset::app::testing
