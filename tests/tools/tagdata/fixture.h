// Test fixture for the data tool: each test runs in a fresh temporary folder and
// calls the tool's entry with captured standard output and error.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tools/tagdata/commands.h"

namespace tagset::tagdata::testing {

inline std::string u32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

struct Outcome {
  int rc;
  std::string out, err;
};

class TagdataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset_tagdata_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The import's home country comes from the locale: the tests' is the default's, US.
    setenv("LC_ALL", "C.UTF-8", 1);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static Outcome tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Io io{out, err, false};
    const int rc = tagdata_main(args, io);
    return {rc, out.str(), err.str()};
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Imports `csv` (written to a file first) and expects success.
  static void import_ok(const std::string& which, const std::string& csv) {
    write("in.csv", csv);
    const Outcome r = tool({"import", which, "in.csv"});
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  static std::string exported(const std::string& which, const std::string& order = "key") {
    const Outcome r = tool({"export", which, "--order", order});
    EXPECT_EQ(r.rc, 0) << r.err;
    return r.out;
  }

  // Takes the leaf entry of record `rec` (whose name is `name`) out of NAMES.K01, as
  // a key file that missed an entry would be.
  static void drop_name_entry(uint32_t rec, const std::string& name) {
    std::string k = read("NAMES.K01");
    const size_t es = 34;
    const std::string value = padded(name, 30);
    for (size_t node = 512; node + 512 <= k.size(); node += 512) {
      const size_t n = static_cast<uint8_t>(k[node]);
      for (size_t e = 0; e < n; ++e) {
        const size_t at = node + 13 + e * es;
        if (k.compare(at, 4, u32(rec)) != 0 || k.compare(at + 4, 30, value) != 0) continue;
        k.erase(at, es);
        k.insert(node + 13 + (n - 1) * es, es, '\0');
        k[node] = static_cast<char>(n - 1);
        write("NAMES.K01", k);
        return;
      }
    }
    FAIL() << "no entry for record " << rec;
  }

  std::string dir_;
  std::filesystem::path old_;
};

// A small address list with the awkward cases: a comma in a quoted field, quotes,
// code page 437 letters, a phone, categories.
inline constexpr const char* kCategoriesCsv = "number,name\r\n1,Friends\r\n2,FAMILY\r\n7,Club\r\n";
inline constexpr const char* kNamesCsv =
    "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n"
    "\"Smith, John\",\"12 Main St, Apt 3\",,Springfield,IL,62701,2175551234,1,7,,,,\r\n"
    "\"O'Neil, Pat\",\"1 \"\"Old\"\" Rd\",PO Box 9,Town,NY,10001,,2,,,,,\r\n"
    "\"M\xC3\xBCller, J\xC3\xBCrgen\",Stra\xC3\x9F\x65 5,,K\xC3\xB6ln,,,,,,,,,\r\n"
    "\"Adams, Ann\",,,,,,99999999999,1,2,7,,,\r\n";

}  // namespace tagset::tagdata::testing
