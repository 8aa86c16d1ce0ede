#include "tests/app/print_fixture.h"

#include "app/globals.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "screen/install.h"

namespace tagset::app::testing {

int PrintFixture::run_in_program(const std::function<void()>& body) {
  return run_whole_program(platform::Platform{&clock, &term, &files, &printer}, {}, [&body](Program& program) {
    program.on_start = [&body] {
      screen::install_screen_hooks();
      share_or_create_files();
      body();
      end_program(0);
    };
  });
}

void PrintFixture::seed(const std::function<void()>& body) {
  EXPECT_EQ(run_in_program(body), 0);
  printer.clear();
}

void PrintFixture::one_time_count_window(const std::string& line) {
  start_program();
  for (int i = 1; i < 4; ++i) key(keys::kTab);
  key(keys::kEnter);
  type(line);
  for (int i = 0; i < 5; ++i) key(keys::kEnter);
  key(keys::kEnter);  // Press (ENTER) To Proceed
}

void PrintFixture::add_category(int number, const std::string& name) {
  clear(G.categories.record);
  put(G.categories.cat_no, number);
  put(G.categories.category, name);
  files::ADD(G.categories.file);
  ASSERT_EQ(error_code(), kErrNone) << error_text();
}

namespace {

// Clears the record buffer of `file` (the names or the return-address file) and fills
// in the name and address fields both kinds of record have.
template <class File, class Address>
void put_address(const File& file, const Address& a) {
  clear(file.record);
  put(file.name, a.name);
  put(file.address, a.address);
  put(file.address1, a.address1);
  put(file.city, a.city);
  put(file.state, a.state);
  put(file.zip, a.zip);
}

}  // namespace

void PrintFixture::add_person(const Person& p) {
  put_address(G.names, p);
  for (int i = 0; i < 6; ++i) put(G.names.cat[i], p.cats[i]);
  files::ADD(G.names.file);
  ASSERT_EQ(error_code(), kErrNone) << error_text();
}

void PrintFixture::add_return(const ReturnAddress& r) {
  put_address(G.returns, r);
  files::ADD(G.returns.file);
  ASSERT_EQ(error_code(), kErrNone) << error_text();
}

void PrintFixture::mark_return(const std::string& name, int nth) {
  put(G.returns.name, name);
  files::SET(G.returns.name_key, G.returns.name_key);
  for (int i = 0; i < nth; ++i) files::NEXT(G.returns.file);
  ASSERT_EQ(error_code(), kErrNone) << name;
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
