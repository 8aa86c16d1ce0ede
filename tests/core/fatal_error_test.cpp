#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/open_files.h"
#include "platform/posix_files.h"
#include "program_fixture.h"

namespace tagset {
namespace {

namespace fs = std::filesystem;

struct FatalError : ::testing::Test, testing::ProgramFixture {
  fs::path dir;
  int final_waits = 0, exits = 0;
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-dump-XXXXXX";
    dir = mkdtemp(tmpl);
    start();
    arm();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Hooks and dump folder of a fresh run.
  void arm() {
    rt().dump_directory = dir.string() + "/";
    rt().ui.halt_message = [this](std::string_view text) { halts.emplace_back(text); };
    rt().ui.halt_final_wait = [this] { ++final_waits; };
    rt().add_exit_step([this] { ++exits; });
  }
  std::string dump() const {
    std::ifstream in(dir / "TRELVON.DMP", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(FatalError, ReportIsShownAndAppendedWithTheMachineReport) {
  clock.set({2026, 12, 22, 14, 5, 0, 0});
  register_open_file({5, "FILE", "/data/NAMES.DAT", true, 0x04, true, this});
  register_open_file({6, "KEY", "/data/NAMES.K01", false, 0, false, this});
  register_open_file({7, "DOS", "/data/OTHER.TXT", false, 0, false, nullptr});
  set_dos_error(2);
  EXPECT_EQ(run([] { fatal_error("ERROR IN SET", 35); }), 255);
  const std::string report =
      "TRELVON Version 2.1 Release 2105 12/22/26  2:05 PM\r\n"
      "ERROR IN SET\r\n"
      "ERROR CODE:35 RECORD NOT FOUND\r\n"
      "DOS ERROR :2 FILE NOT FOUND\r\n";
  ASSERT_EQ(halts.size(), 1u);
  EXPECT_EQ(halts[0], report);
  const std::string d = dump();
  ASSERT_EQ(d.substr(0, report.size()), report);
  const std::regex machine(
      "COMPUTER  :PC-AT 80386 8087\r\n"
      "OPER\\. SYS\\.:3\\.30\r\n"
      "CONV MEM  : *[0-9]+ +[0-9]+\r\n"
      "RAM VM    :      0       0\r\n"
      "DISK VM   :      0       0\r\n"
      "ALL       : *[0-9]+ +[0-9]+\r\n"
      "OPEN FILES:\r\n"
      "  1\\| 05 FILE SL  /data/NAMES.DAT\r\n"
      "  2\\| 06  KEY     /data/NAMES.K01\r\n"
      "  3\\| 07 OTHR     /data/OTHER.TXT\r\n"
      "-------------------\r\n");
  EXPECT_TRUE(std::regex_match(d.substr(report.size()), machine)) << d;
  EXPECT_EQ(error_code(), kErrRunTimeHalt);
  EXPECT_EQ(final_waits, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(FatalError, CodeAndDosLines) {
  struct Case {
    uint16_t code, dos, extended;
    int handle;
    const char* lines;  // the subject, code and DOS lines
  };
  register_open_file({9, "FILE", "/data/CATEGORY.DAT", true, 0x01, false, this});
  const Case cases[] = {
      {1011, 0, 0, -1, "\r\nERROR CODE:1011 ** INTERNAL ERROR **\r\nDOS ERROR :0 \r\n"},
      {2, 2, 0, -1, "\r\nERROR CODE:2 FILE NOT FOUND\r\nDOS ERROR :0 \r\n"},
      {36, 5, 32, 9, "/data/CATEGORY.DAT\r\nERROR CODE:36 INVALID DATA FILE\r\nDOS ERROR :32 SHARING VIOLATION\r\n"},
      {36, 5, 0, 4, "\r\nERROR CODE:36 INVALID DATA FILE\r\nDOS ERROR :5 ACCESS DENIED\r\n"},
      {36, 40, 0, -1, "\r\nERROR CODE:36 INVALID DATA FILE\r\nDOS ERROR :40 UNKNOWN DOS ERROR\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    rt().in_fatal_error = false;
    set_dos_error(c.dos, c.extended);
    EXPECT_EQ(run([&] { fatal_error("", c.code, c.handle); }), 255);
    const std::string& h = last_halt();
    EXPECT_EQ(h.substr(h.find("\r\n") + 2), c.lines);
  }
  rt().in_fatal_error = false;
  rt().custom_message = "OWN TEXT";
  run([] { fatal_error("", 999); });
  EXPECT_NE(last_halt().find("ERROR CODE:999 OWN TEXT\r\n"), std::string::npos);
}

TEST_F(FatalError, FaultsInsideAreNotReportedAgain) {
  rt().ui.halt_message = [this](std::string_view text) {
    halts.emplace_back(text);
    fatal_error("", 1004);  // the window itself fails
  };
  EXPECT_EQ(run([] { fatal_error("", 1011); }), 255);
  EXPECT_EQ(halts.size(), 1u);
  EXPECT_NE(dump().find("ERROR CODE:1011"), std::string::npos);
  EXPECT_EQ(dump().find("ERROR CODE:1004"), std::string::npos);
  EXPECT_EQ(exits, 1);
}

TEST_F(FatalError, TwoRunsLeaveTwoReports) {
  EXPECT_EQ(run([] { fatal_error("FIRST", 1011); }), 255);
  // A second run of the program, this time with the platform's file services.
  platform::PosixFileSystem posix;
  files = &posix;
  restart();
  arm();
  EXPECT_EQ(run([] { fatal_error("SECOND", 1011); }), 255);
  const std::string d = dump();
  const size_t first = d.find("FIRST\r\n"), second = d.find("SECOND\r\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(d.find("-------------------\r\n", first), d.rfind("-------------------\r\n"));
}

TEST_F(FatalError, AFaultInAnExitStepStillRunsTheOtherSteps) {
  std::vector<int> order;
  rt().add_exit_step([&] { order.push_back(1); });
  rt().add_exit_step([&] { fatal_error("ERROR IN CLOSE", 6); });
  rt().add_exit_step([&] { order.push_back(3); });
  EXPECT_EQ(run([] {
              set_error(kErrNormalEnd);
              end_program(0);
            }),
            255);
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace tagset
