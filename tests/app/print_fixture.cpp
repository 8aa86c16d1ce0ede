#include "tests/app/print_fixture.h"

#include "app/globals.h"
#include "app/program.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "files/statements.h"
#include "screen/install.h"

namespace tagset::app::testing {

namespace {

void share_or_create(Operand file) {
  files::SHARE(file);
  if (error_code() == 2) {
    files::CREATE(file);
    files::CLOSE(file);
    files::SHARE(file);
  }
  ASSERT_EQ(error_code(), 0) << error_text();
}

}  // namespace

int PrintFixture::run_in_program(const std::function<void()>& body) {
  const char* argv[] = {"tagset"};
  Program program;
  build_program(program);
  program.on_start = [&body] {
    screen::install_screen_hooks();
    share_or_create(G.nam.file);
    share_or_create(G.ret.file);
    share_or_create(G.cat.file);
    body();
    end_program(0);
  };
  RunOptions options;
  options.install_signals = false;
  return run_program(platform::Platform{&clock, &term, &files, &slow_printer}, 1, argv, program, options);
}

void PrintFixture::seed(const std::function<void()>& body) {
  EXPECT_EQ(run_in_program(body), 0);
  printer.clear();
}

void PrintFixture::add_category(int number, const std::string& name) {
  clear(G.cat.record);
  put(G.cat.CAT_NO, number);
  put(G.cat.CATEGORY, name);
  files::ADD(G.cat.file);
  ASSERT_EQ(error_code(), 0) << error_text();
}

void PrintFixture::add_person(const Person& p) {
  clear(G.nam.record);
  put(G.nam.NAME, p.name);
  put(G.nam.ADDRESS, p.address);
  put(G.nam.ADDRESS1, p.address1);
  put(G.nam.CITY, p.city);
  put(G.nam.STATE, p.state);
  put(G.nam.ZIP, p.zip);
  for (int i = 0; i < 6; ++i) put(G.nam.CAT[i], p.cats[i]);
  files::ADD(G.nam.file);
  ASSERT_EQ(error_code(), 0) << error_text();
}

void PrintFixture::add_return(const ReturnAddress& r) {
  clear(G.ret.record);
  put(G.ret.NAME, r.name);
  put(G.ret.ADDRESS, r.address);
  put(G.ret.ADDRESS1, r.address1);
  put(G.ret.CITY, r.city);
  put(G.ret.STATE, r.state);
  put(G.ret.ZIP, r.zip);
  files::ADD(G.ret.file);
  ASSERT_EQ(error_code(), 0) << error_text();
}

std::string PrintFixture::visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    switch (c) {
      case '\r':
        out += "<CR>";
        break;
      case '\n':
        out += "<LF>\n";
        break;
      case '\f':
        out += "<FF>";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string padded_to(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string mailing_label(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4) {
  return padded_to(l1, 33) + "\n\r" + padded_to(l2, 33) + "\n\r" + padded_to(l3, 33) + "\n\r" + padded_to(l4, 33) +
         "\r\n\n\n\r";
}

std::string return_label(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4) {
  return padded_to(l1, 30) + "\n\r" + padded_to(l2, 30) + "\n\r" + padded_to(l3, 30) + "\n\r" + padded_to(l4, 30) +
         "\n\n\r \r\n\r";
}

std::string one_time_label(const std::array<std::string, 5>& lines) {
  std::string out;
  for (const std::string& l : lines) out += padded_to(l, 30) + "\n\r";
  return out + " \r\n\r";
}

}  // namespace tagset::app::testing
