// The standard printer destinations chosen by TRLPRN: a file, the default file,
// and a command that receives each print job on its standard input.
#include "platform/printer_std.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_error.h"

namespace tagset::platform {
namespace {

class StandardPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-printer-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static PrinterStatus send(Printer& p, const std::string& bytes) {
    return p.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  std::string dir;
};

TEST_F(StandardPrinterTest, PathGetsEveryJobAppendedUnchanged) {
  std::ofstream(dir + "/lp") << "old";
  StandardPrinter p(dir + "/lp");
  const std::string raw("\r\n\f\x1b\0\xff", 6);
  EXPECT_TRUE(send(p, raw).ok);
  p.end_job();
  EXPECT_TRUE(send(p, "next").ok);
  p.end_job();
  EXPECT_EQ(read("lp"), "old" + raw + "next");
}

TEST_F(StandardPrinterTest, UnsetAppendsToPrinterOutInTheCurrentFolder) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  {
    StandardPrinter p(std::nullopt);
    EXPECT_TRUE(send(p, "a").ok);
    p.end_job();
    EXPECT_TRUE(send(p, "b").ok);
  }  // the last job ends with the printer
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(read("PRINTER.OUT"), "ab");
}

TEST_F(StandardPrinterTest, CommandRunsOncePerJob) {
  StandardPrinter p("|cat >> '" + dir + "/out'; echo run >> '" + dir + "/runs'");
  EXPECT_TRUE(send(p, "one\r\n").ok);
  EXPECT_TRUE(send(p, "two\f").ok);
  p.end_job();
  EXPECT_TRUE(send(p, "three").ok);
  p.end_job();
  p.end_job();  // no job open: nothing runs
  EXPECT_EQ(read("out"), "one\r\ntwo\fthree");
  EXPECT_EQ(read("runs"), "run\nrun\n");
}

TEST_F(StandardPrinterTest, FailuresAreDeviceErrors) {
  StandardPrinter missing(dir + "/no/such/folder/lp");
  PrinterStatus s = send(missing, "x");
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.device_error, dos::kDeviceNotReady);

  // A command that exits non-zero: seen when its job ends, told by the next write.
  StandardPrinter failing("|cat > /dev/null; exit 3");
  EXPECT_TRUE(send(failing, "x").ok);
  failing.end_job();
  s = send(failing, "y");
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.written, 0u);
  EXPECT_TRUE(send(failing, "y").ok);  // a retry starts a new run

  // A command that never reads: its input closes early.
  StandardPrinter deaf("|exit 0");
  const std::string big(1 << 20, 'z');
  s = send(deaf, big);
  EXPECT_FALSE(s.ok);
  EXPECT_LT(s.written, big.size());
}

}  // namespace
}  // namespace tagset::platform
