// Export: it writes where the user points (links followed, devices and FIFOs kept,
// regular files replaced whole), and a key-order export leaves out no live record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/posix_files.h"
#include "tests/files/read_only_files.h"
#include "tests/tools/tagdata/fixture.h"

namespace tagset::tagdata::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\r\n";

class TagdataExportTest : public TagdataTest {
 protected:
  void SetUp() override {
    TagdataTest::SetUp();
    import_ok("names", "name,city\nAdams,Town\nBaker,City\n");
    csv_ = std::string(kHeader) + "Adams,,,Town,,,,,,,,,\r\nBaker,,,City,,,,,,,,,\r\n";
  }
  static bool leftovers(const char* folder = ".") {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(".", 0) == 0) return true;  // a temporary ".NAME.XXXXXX"
    return false;
  }
  static mode_t mode_of(const char* path) {
    struct stat st {};
    EXPECT_EQ(::stat(path, &st), 0) << path;
    return st.st_mode;
  }
  std::string csv_;
};

TEST_F(TagdataExportTest, ALinkIsFollowedAndARegularFileReplacedWholeWithItsMode) {
  fs::create_directory("lists");
  write("lists/people.csv", "old list\n");
  ASSERT_EQ(::chmod("lists/people.csv", 0640), 0);
  fs::create_symlink("lists/people.csv", "people.csv");
  fs::create_symlink("new.csv", "lists/dangling.csv");  // its target is not there yet
  for (const char* out : {"people.csv", "lists/dangling.csv", "plain.csv"}) {
    const Outcome r = tool({"export", "names", "-o", out});
    ASSERT_EQ(r.rc, 0) << out << ": " << r.err;
  }
  EXPECT_TRUE(fs::is_symlink("people.csv"));
  EXPECT_EQ(read("lists/people.csv"), csv_);
  EXPECT_EQ(mode_of("lists/people.csv") & 0777, 0640u);
  EXPECT_TRUE(fs::is_symlink("lists/dangling.csv"));
  EXPECT_EQ(read("lists/new.csv"), csv_);
  EXPECT_EQ(read("plain.csv"), csv_);
  EXPECT_EQ(tool({"export", "names", "-o", "-"}).out, csv_);

  // A failed export leaves the old file as it was and no temporary file behind.
  fs::remove("NAMES.DAT");
  const Outcome failed = tool({"export", "names", "-o", "people.csv"});
  EXPECT_EQ(failed.rc, 1);
  EXPECT_EQ(read("lists/people.csv"), csv_);
  EXPECT_FALSE(leftovers());
  EXPECT_FALSE(leftovers("lists"));
  EXPECT_NE(tool({"export", "names", "-o", "lists"}).err.find("cannot write lists: is a folder"), std::string::npos);
}

TEST_F(TagdataExportTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);  // so that the export's open does not wait
  ASSERT_GE(reader, 0);
  const Outcome r = tool({"export", "names", "-o", "pipe"});
  EXPECT_EQ(r.rc, 0) << r.err;
  std::string got(4096, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  ASSERT_GT(n, 0);
  got.resize(static_cast<size_t>(n));
  EXPECT_EQ(got, csv_);
  EXPECT_TRUE(S_ISFIFO(mode_of("pipe")));
  EXPECT_FALSE(leftovers());
}

TEST_F(TagdataExportTest, ACharacterDeviceIsWrittenInPlaceAndAFullOneReportsTheFailure) {
  if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  // The null device and the always-full device, made here.
  ASSERT_EQ(::mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod("full", S_IFCHR | 0666, makedev(1, 7)), 0);
  const int probe = ::open("null", O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "this file system does not open device nodes";
  ::close(probe);
  const Outcome r = tool({"export", "names", "-o", "null"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(S_ISCHR(mode_of("null")));
  const Outcome full = tool({"export", "names", "-o", "full"});
  EXPECT_EQ(full.rc, 1);
  EXPECT_EQ(full.err, "tagdata: cannot write full: No space left on device\n");
  EXPECT_TRUE(S_ISCHR(mode_of("full")));
  EXPECT_FALSE(leftovers());
}

TEST_F(TagdataExportTest, AFailedWriteNamesTheTargetAndWhy) {
  // The always-full device of the system.
  if (::access("/dev/full", W_OK) == 0) {
    const Outcome full = tool({"export", "names", "-o", "/dev/full"});
    EXPECT_EQ(full.rc, 1);
    EXPECT_EQ(full.err, "tagdata: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(full.out, "");
  }

  // A regular file that may not grow so far (a file size limit, in a child process):
  // the old list stays as it was.
  write("people.csv", "old list\n");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Outcome r = tool({"export", "names", "-o", "people.csv"});
    const std::string said = std::to_string(r.rc) + " " + r.err;
    limit.rlim_cur = hard;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    write("said", said);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(read("said"), "1 tagdata: cannot write people.csv: File too large\n");
  EXPECT_EQ(read("people.csv"), "old list\n");
  EXPECT_FALSE(leftovers());

  // A FIFO whose reader goes away: told, not a silent end by SIGPIPE.
  std::string many = "name,city\n";
  for (int n = 0; n < 3000; ++n) many += "Person " + std::to_string(n) + ",Town\n";
  import_ok("names", many);
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::thread leaves([reader] {
    // Once the export has filled the pipe, its reader goes without reading.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int queued = 0; queued < 65536 && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::ioctl(reader, FIONREAD, &queued);
    }
    ::close(reader);
  });
  const Outcome gone = tool({"export", "names", "-o", "pipe"});
  leaves.join();
  EXPECT_EQ(gone.rc, 1);
  EXPECT_EQ(gone.err, "tagdata: cannot write pipe: Broken pipe\n");
}

TEST_F(TagdataExportTest, KeyOrderAddsTheRecordsTheKeyDoesNotReach) {
  import_ok("names", "name,city\nCarter,Village\n,Nowhere\nDavis,Port\n");  // records 3 to 5
  drop_name_entry(3, "CARTER");
  const Outcome r = tool({"export", "names"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "Adams,,,Town,,,,,,,,,\r\nBaker,,,City,,,,,,,,,\r\nDavis,,,Port,,,,,,,,,\r\n"
                       "Carter,,,Village,,,,,,,,,\r\n,,,Nowhere,,,,,,,,,\r\n");
  EXPECT_NE(r.err.find("1 record of NAMES.DAT that the key does not reach was found in record order"),
            std::string::npos)
      << r.err;
  // Sound files say nothing of the kind.
  import_ok("returns", "name\nHome\n");
  EXPECT_EQ(tool({"export", "returns"}).err, "");
}

// The export is the user's way out of damaged files: with a key file that cannot be
// walked (or is not there) it writes every record in record order, and says so; in
// record order it never needs the key file at all.
TEST_F(TagdataExportTest, WithoutAKeyFileThatCanBeWalkedEveryRecordIsWrittenInRecordOrder) {
  std::string csv = "name\n", want = kHeader;
  for (int i = 0; i < 40; ++i) {
    csv += "P" + std::to_string(100 + (i * 7) % 40) + "\n";
    want += "P" + std::to_string(100 + (i * 7) % 40) + ",,,,,,,,,,,,\r\n";
  }
  fs::remove("NAMES.DAT");
  fs::remove("NAMES.K01");
  fs::remove("NAMES.JNL");
  import_ok("names", csv);  // three leaves under a root
  const std::string good = read("NAMES.K01");
  auto node = [&good](uint32_t n, size_t at, const std::string& bytes) {
    std::string k = good;
    k.replace(n * 512 + at, bytes.size(), bytes);
    write("NAMES.K01", k);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* said;
  } cases[] = {
      {"a leaf linking back to itself", [&] { node(1, 1, u32(1)); }, " is damaged (tagdata check tells how)"},
      {"an inner entry naming no node", [&] { node(3, 13, u32(99)); }, " is damaged (tagdata check tells how)"},
      {"empty", [] { write("NAMES.K01", ""); }, " is damaged (tagdata check tells how)"},
      {"cut in a node", [&] { write("NAMES.K01", good.substr(0, 3 * 512 + 100)); }, " is damaged (tagdata check tells how)"},
      {"missing", [] { fs::remove("NAMES.K01"); }, " is missing"},
  };
  ASSERT_EQ(tool({"check"}).rc, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("NAMES.K01", good);
    c.damage();
    const Outcome by_key = tool({"export", "names"});
    EXPECT_EQ(by_key.rc, 0) << by_key.err;
    EXPECT_EQ(by_key.out, want);
    EXPECT_EQ(by_key.err, std::string("tagdata: NAMES.K01") + c.said +
                              ": the records of NAMES.DAT are written in record order instead\n");
    const Outcome by_record = tool({"export", "names", "--order", "record"});
    EXPECT_EQ(by_record.rc, 0) << by_record.err;
    EXPECT_EQ(by_record.out, want);
    EXPECT_EQ(by_record.err, "");
  }
}

// A data file cut short: a key-order export writes every whole record (in record
// order) and says what is missing, instead of stopping half way.
TEST_F(TagdataExportTest, ACutDataFileIsExportedWholeRecordByWholeRecordInEitherOrder) {
  import_ok("names", "name\nCarter\nDavis\nEvans\n");  // records 3 to 5
  fs::resize_file("NAMES.DAT", 461 + 4 * 143 + 20);
  for (const char* order : {"key", "record"}) {
    SCOPED_TRACE(order);
    const Outcome r = tool({"export", "names", "--order", order});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kHeader) + "Adams,,,Town,,,,,,,,,\r\nBaker,,,City,,,,,,,,,\r\nCarter,,,,,,,,,,,,\r\n"
                                            "Davis,,,,,,,,,,,,\r\n");
    EXPECT_EQ(r.err, "tagdata: NAMES.DAT is cut short: its header counts 5 records, 4 are there whole and were "
                     "written; 20 bytes of a cut record follow them (tagdata rebuild keeps the whole records and mends "
                     "the file)\n");
  }
}

// The files where they may only be read (a read-only mount, a user who may not
// write them): the export writes them as they are.
TEST_F(TagdataExportTest, AFolderThatMayOnlyBeReadIsExported) {
  platform::PosixFileSystem posix;
  files::testing::ReadOnlyFiles files(posix);
  for (const char* order : {"key", "record"}) {
    SCOPED_TRACE(order);
    std::ostringstream out, err;
    Io io{out, err, false, &files};
    EXPECT_EQ(tagdata_main({"export", "names", "--order", order}, io), 0) << err.str();
    EXPECT_EQ(out.str(), csv_);
  }
}

}  // namespace
}  // namespace tagset::tagdata::testing
