// End to end through a real spooler: a private cupsd (started by the test, on a
// socket in a temporary folder) with a raw queue whose device is a socket printer on
// the loopback, served by a listener in the test that keeps each connection's bytes
// as one job. build/tagset runs in tmux and prints the order form with
// TRLPRN='|lp -d QUEUE': as PDF, and as the raw bytes; and to queues chosen in PRINTER
// SETUP, printed through libcups; a job larger than the memory a job is given goes to
// the queue from its spool file. Skipped where tmux or CUPS is missing or cupsd cannot
// start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cups/cups.h>

#include "print/cups_printer.h"
#include "tests/deadline.h"
#include "tests/pdf_words.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a shell command within the tests' deadline; its exit status, and what it printed.
int shell(const std::string& command, std::string* out = nullptr) {
  const deadline::CommandResult r = deadline::run_command(command);
  if (out) *out = r.out;
  return r.status;
}

using tagset::testing::shell_quoted;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A socket printer on 127.0.0.1: every connection's bytes, up to its end, are one job.
class SocketPrinter {
 public:
  bool start() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return false;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
    return true;
  }
  ~SocketPrinter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }
  std::vector<std::string> jobs() {
    std::lock_guard<std::mutex> hold(lock_);
    return jobs_;
  }
  // Waits until `count` jobs have come in; false after `limit`.
  bool wait_for_jobs(size_t count, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (jobs().size() >= count) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string job;
      const auto until = std::chrono::steady_clock::now() + 20s;  // no connection is kept for ever
      while (!stop_ && std::chrono::steady_clock::now() < until) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 100) <= 0) continue;
        char buf[65536];
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        job.append(buf, static_cast<size_t>(n));
      }
      ::close(c);
      std::lock_guard<std::mutex> hold(lock_);
      jobs_.push_back(std::move(job));
    }
  }

  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> jobs_;
};

class EndToEndSpooler : public ::testing::Test, protected tagset::testing::TmuxClient {
 protected:
  void SetUp() override {
    for (const char* tool : {"tmux", "lp", "lpadmin", "lpstat", "pdftotext"})
      if (shell(std::string("command -v ") + tool + " >/dev/null 2>&1") != 0) GTEST_SKIP() << tool << " is not installed";
    if (!fs::exists("/usr/sbin/cupsd")) GTEST_SKIP() << "cupsd is not installed";
    program_ = fs::path(TAGSET_BUILD_DIR) / "tagset";
    if (!fs::exists(program_)) GTEST_SKIP() << "build/tagset is missing";
    std::string templ = (fs::temp_directory_path() / "tagset-cups-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    for (const char* d : {"spool", "tmp", "cache", "state", "log", "work"}) fs::create_directories(dir_ / d);
    socket_ = (dir_ / "cups.sock").string();
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << socket_ << "\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                                       << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                       << "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                       << "  </Limit>\n</Policy>\n";
    std::ofstream(dir_ / "cups-files.conf") << "ServerRoot " << dir_.string() << "\nRequestRoot " << (dir_ / "spool").string()
                                            << "\nTempDir " << (dir_ / "tmp").string() << "\nCacheDir "
                                            << (dir_ / "cache").string() << "\nStateDir " << (dir_ / "state").string()
                                            << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
                                            << (dir_ / "log/access_log").string() << "\nPageLog "
                                            << (dir_ / "log/page_log").string() << "\nPrintcap "
                                            << (dir_ / "printcap").string() << "\n";
    const std::string conf = (dir_ / "cupsd.conf").string(), files = (dir_ / "cups-files.conf").string();
    const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    // A child of the test, killed should the test die; -f keeps it in the foreground.
    cupsd_ = deadline::fork_child();
    if (cupsd_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execv("/usr/sbin/cupsd", const_cast<char* const*>(argv));
      ::_exit(127);
    }
    if (cupsd_ < 0) GTEST_SKIP() << "cupsd cannot be started";
    bool up = false;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      if (fs::exists(socket_) && shell(cups("lpstat -r") + " >/dev/null 2>&1") == 0) {
        up = true;
        break;
      }
      int status = 0;
      if (::waitpid(cupsd_, &status, WNOHANG) == cupsd_) {
        cupsd_ = -1;
        break;
      }
      std::this_thread::sleep_for(100ms);
    }
    if (!up) GTEST_SKIP() << "cupsd does not start here:\n" << read_file(dir_ / "log/error_log");
    ASSERT_TRUE(listener_.start());
    queue_ = "tagset-e2e-" + std::to_string(::getpid());
    std::string out;
    ASSERT_EQ(shell(cups("lpadmin -p " + queue_ + " -E -v socket://127.0.0.1:" + std::to_string(listener_.port())) +
                        " 2>&1",
                    &out),
              0)
        << out;
    use_socket("tagset-cups-" + std::to_string(::getpid()));
  }

  void TearDown() override {
    kill_server();
    if (!queue_.empty()) {
      EXPECT_EQ(shell(cups("lpadmin -x " + queue_) + " 2>&1"), 0);
      std::string printers;
      shell(cups("lpstat -p") + " 2>&1", &printers);
      EXPECT_EQ(printers.find(queue_), std::string::npos) << "the queue is still there";
    }
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      int status = 0;
      deadline::wait_child(cupsd_, &status, 10s);  // kills it when it will not go
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string cups(const std::string& command) const {
    return "CUPS_SERVER=" + shell_quoted(socket_) + " " + command;
  }

  // Runs the program with `env`, prints the order form from the start screen and quits.
  void print_order_form(const std::string& env) {
    const std::string run =
        "cd " + shell_quoted((dir_ / "work").string()) + " && " + cups(env + " " + shell_quoted(program_.string()));
    ASSERT_EQ(shell(tmux("-f /dev/null new-session -d -x 80 -y 25 -s e2e " + shell_quoted(run))), 0);
    ASSERT_TRUE(wait_for("Select Choice")) << screen();
    send("Down Enter");  // PRINT REGISTRATION FORM
    ASSERT_TRUE(wait_for("Printer Ready?")) << screen();
    send("Enter");
    ASSERT_TRUE(wait_for("Printer Ready?", false)) << screen();
    // The start screen stays under the job; the note of where it went shows once the
    // menu waits for keys again.
    ASSERT_TRUE(wait_for("THE ORDER FORM ")) << screen();
    send("End Enter");  // QUIT
    ASSERT_TRUE(wait_for("Select Choice", false)) << screen();
    kill_server();
  }

  fs::path program_, dir_;
  std::string socket_, queue_;
  pid_t cupsd_ = -1;
  SocketPrinter listener_;
};

TEST_F(EndToEndSpooler, APdfJobAndARawJobEachReachThePrinterOnceAndWhole) {
  // What the raw form is: the same print into a file.
  const fs::path file = dir_ / "form.out";
  print_order_form("TRLPRN=" + shell_quoted(file.string()));
  const std::string raw = read_file(file);
  ASSERT_NE(raw.find("Name          : "), std::string::npos);

  print_order_form("PAPERSIZE=letter TRLFORMAT=pdf TRLPRN=" + shell_quoted("|lp -d " + queue_));
  ASSERT_TRUE(listener_.wait_for_jobs(1, 30s)) << read_file(dir_ / "log/error_log");
  std::this_thread::sleep_for(500ms);  // a second job would be there by now
  auto jobs = listener_.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  std::ofstream(dir_ / "job.pdf", std::ios::binary) << jobs[0];
  const auto pages = tagset::testing::pdf_words((dir_ / "job.pdf").string());
  ASSERT_EQ(pages.size(), 1u);  // the form is one page
  EXPECT_NEAR(pages[0].width, 612, 0.01);
  EXPECT_NE(pages[0].text().find("Media Type : (Circle One) 3-1/2 5-1/4 Comments :"), std::string::npos)
      << pages[0].text();

  print_order_form("TRLFORMAT=raw TRLPRN=" + shell_quoted("|lp -d " + queue_));
  ASSERT_TRUE(listener_.wait_for_jobs(2, 30s)) << read_file(dir_ / "log/error_log");
  std::this_thread::sleep_for(500ms);
  jobs = listener_.jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1], raw);
}

// The queues through PRINTER SETUP and libcups, no lp: a second queue, stopped with a
// reason, is listed beside the first, the system's default; the order form sent raw to the good one arrives
// whole; sent to the stopped one, the printer error window gives the queue's own words,
// and Fail cancels the job there.
TEST_F(EndToEndSpooler, BothQueuesAreListedTheGoodOneGetsTheJobWholeAndTheStoppedOneSaysWhy) {
  const fs::path file = dir_ / "form.out";
  print_order_form("TRLPRN=" + shell_quoted(file.string()));
  const std::string raw = read_file(file);
  ASSERT_NE(raw.find("Name          : "), std::string::npos);

  const std::string bad = "tagset-bad-" + std::to_string(::getpid());
  std::string out;
  ASSERT_EQ(shell(cups("lpadmin -p " + bad + " -E -v socket://127.0.0.1:" + std::to_string(listener_.port())) +
                      " 2>&1 && " + cups("cupsdisable -r 'Out of labels: load a new roll' " + bad) + " 2>&1 && " +
                      cups("lpadmin -d " + queue_) + " 2>&1",
                  &out),
            0)
      << out;
  fs::create_directories(dir_ / "home");
  const std::string run = "cd " + shell_quoted((dir_ / "work").string()) + " && " +
                          cups("env -u TRLPRN -u TRLFORMAT -u XDG_CONFIG_HOME HOME=" +
                               shell_quoted((dir_ / "home").string()) + " " + shell_quoted(program_.string()));
  ASSERT_EQ(shell(tmux("-f /dev/null new-session -d -x 80 -y 25 -s e2e " + shell_quoted(run))), 0);
  ASSERT_TRUE(wait_for("Select Choice")) << screen();
  send("Enter");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();

  // PRINTER SETUP: a printer queue; the list has both (in name order, after the default).
  auto choose_queue = [&](const char* moves) {
    send("s Enter");
    ASSERT_TRUE(wait_for("PRINTER SETUP  ")) << screen();
    if (screen().find("< Printer queue >") == std::string::npos) send("Left");  // from File or device
    ASSERT_TRUE(wait_for("< Printer queue >")) << screen();
    send("Enter");
    ASSERT_TRUE(wait_for("The system's default queue")) << screen();
    const std::string s = screen();
    EXPECT_NE(s.find(bad + std::string(33 - bad.size(), ' ') + "stopped  Out of labels: load a new roll"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find(queue_ + std::string(25 - queue_.size(), ' ') + "default idle     " + std::string(35, ' ')),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("The system's default queue (" + queue_ + ")"), std::string::npos) << s;
    send(moves);
    send("Enter");
  };
  auto print_form = [&] {
    send("Up Right Enter");  // PROGRAM INFORMATION
    ASSERT_TRUE(wait_for("RETURN TO MAIN MENU")) << screen();
    send("Down Enter");  // PRINT REGISTRATION FORM
    ASSERT_TRUE(wait_for("Printer Ready?")) << screen();
    send("Enter");
  };

  choose_queue("Down Down");
  ASSERT_TRUE(wait_for("Queue:         " + queue_)) << screen();
  send("Space");  // raw
  ASSERT_TRUE(wait_for("< raw >")) << screen();
  send("C-j");  // saved
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  print_form();
  ASSERT_TRUE(listener_.wait_for_jobs(1, 30s)) << read_file(dir_ / "log/error_log") << screen();
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(listener_.jobs().size(), 1u);
  EXPECT_EQ(listener_.jobs()[0], raw);

  ASSERT_TRUE(wait_for("RETURN TO MAIN MENU")) << screen();
  send("C-x");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  choose_queue("Up");  // the bar starts on the queue chosen
  ASSERT_TRUE(wait_for("Queue:         " + bad)) << screen();
  send("C-j");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  print_form();
  ASSERT_TRUE(wait_for("Printer off-line", true, 20s)) << screen();
  const std::string why = bad + ": stopped: Out of labels: load a new roll";
  // The window breaks the queue's words at a blank within its 50 columns, above the answers.
  const size_t cut = why.rfind(' ', 50);
  const std::string shown = screen();
  const size_t first = shown.find(why.substr(0, cut) + " ");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_NE(shown.find(why.substr(cut + 1) + " ", first), std::string::npos) << shown;
  send("f");  // Fail: the job is given up, and cancelled in the queue
  ASSERT_TRUE(wait_for("Printer off-line", false)) << screen();
  shell(cups("lpstat -o " + bad) + " 2>&1", &out);
  EXPECT_EQ(out, "") << "the job is still queued";
  EXPECT_EQ(listener_.jobs().size(), 1u);
  send("C-x");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  send("End Enter");
  kill_server();
  EXPECT_EQ(shell(cups("lpadmin -x " + bad) + " 2>&1"), 0);
}

// A job far larger than the memory a job keeps goes to the queue from the spool's file
// in $TMPDIR, byte for byte, and leaves nothing in the folder; with no temporary folder
// to spool into, nothing reaches the queue and the printer says why.
TEST_F(EndToEndSpooler, AJobPastTheSpoolsMemoryReachesTheQueueWholeAndOneWithNoRoomNotAtAll) {
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  const fs::path tmp = dir_ / "jobs";
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  cupsSetServer(socket_.c_str());
  std::string job;
  for (size_t i = 0; job.size() < 5 * platform::Spool::kMemory + 123; ++i) job += static_cast<char>(i * 31 % 256);
  auto print = [&job](print::CupsPrinter& p) {
    p.begin_job();
    for (size_t at = 0; at < job.size(); at += 1000) {
      const std::string piece = job.substr(at, 1000);
      EXPECT_TRUE(p.write(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()).ok);
    }
    p.end_job();
    return p.wait_job(30000);
  };
  {
    print::CupsPrinter p(queue_, false);
    const platform::JobStatus st = print(p);
    EXPECT_EQ(st.state, platform::JobState::kIdle) << p.failure_reason();
    EXPECT_EQ(p.take_message(), "");
    EXPECT_TRUE(fs::is_empty(tmp)) << "the spool's file has no name";
  }
  ASSERT_TRUE(listener_.wait_for_jobs(1, 30s)) << read_file(dir_ / "log/error_log");
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(listener_.jobs().size(), 1u);
  EXPECT_TRUE(listener_.jobs()[0] == job) << listener_.jobs()[0].size() << " bytes of " << job.size();

  ::setenv("TMPDIR", (dir_ / "gone").c_str(), 1);
  {
    print::CupsPrinter p(queue_, false);
    const platform::JobStatus st = print(p);
    EXPECT_EQ(st.state, platform::JobState::kIdle);
    EXPECT_EQ(p.take_message(),
              "The print job cannot be kept in the temporary folder " + (dir_ / "gone").string() + ": No such file or directory");
  }
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(listener_.jobs().size(), 1u) << "a job that could not be kept was sent";
  std::string queued;
  shell(cups("lpstat -o " + queue_) + " 2>&1", &queued);
  EXPECT_EQ(queued, "");
  cupsSetServer(nullptr);
  old ? ::setenv("TMPDIR", keep.c_str(), 1) : ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace tagset::app::testing
