// The real terminal backend, driven through a pseudo-terminal.
#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/terminal_caps.h"
#include "tests/deadline.h"

namespace tagset::platform {
namespace {

using namespace std::chrono_literals;

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// What the terminal of xterm_like_caps() is sent at start, before the queries, and at the end.
const std::string kSetup = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h\x1b=";
const std::string kReset =
    "\x1b>\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[?7h\x1b[0m\x1b[H\x1b[2J\x1b[?1049l\x1b[0m";

// A terminal that speaks the kitty keyboard protocol answers the queries so.
const std::string kKittyAnswers = "\x1b[?0u\x1b[?62;22c";

PosixTerminalOptions options_on(int fd) {
  PosixTerminalOptions o;
  o.in_fd = o.out_fd = fd;
  o.utf8 = true;
  o.caps = xterm_like_caps();
  o.query_timeout_ms = 0;
  return o;
}

class PosixTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    resize(80, 25);
    break_flag() = false;
    termination_request() = 0;
  }
  void TearDown() override {
    term_.reset();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    break_flag() = false;
    termination_request() = 0;
  }

  PosixTerminal& start(ColourMode colours = ColourMode::kColour) {
    PosixTerminalOptions o = options_on(slave_);
    o.escape_timeout_ms = 20;
    o.colours = colours;
    term_ = std::make_unique<PosixTerminal>(o);
    EXPECT_TRUE(term_->start());
    return *term_;
  }
  // Starts a terminal that asks its keyboard queries, and answers them with `answers`
  // (the terminal's bytes, as a terminal sends them) once they have come; what the
  // terminal was sent up to the queries is kept for output().
  PosixTerminal& start_answering(const std::string& answers, int timeout_ms = 5000,
                                 std::optional<TerminalCaps> caps = std::nullopt) {
    PosixTerminalOptions o = options_on(slave_);
    o.escape_timeout_ms = 20;
    o.query_timeout_ms = timeout_ms;
    if (caps) o.caps = caps;
    term_ = std::make_unique<PosixTerminal>(o);
    bool started = false;
    std::thread starter([&] { started = term_->start(); });
    early_ = output(PosixTerminal::kKeyboardQueries);
    type(answers);
    starter.join();
    EXPECT_TRUE(started);
    return *term_;
  }
  void resize(int cols, int rows) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // What the program wrote to the terminal, read until `until` shows up (or the deadline
  // passed), or, with no `until`, until nothing more comes for 50 ms.
  std::string output(const std::string& until = "") {
    std::string out = std::exchange(early_, "");
    if (!until.empty() && out.find(until) != std::string::npos) return out;
    return out + deadline::read_until(master_, until, until.empty() ? 2s : deadline::kLimit);
  }

  // Starts a child process that takes the terminal over, shows "M" at the top left and
  // then runs `body` with it; the child ends with body's exit code. The child has a process
  // group of its own, so that a stop signal is never dropped as it would be in an orphaned
  // group, and every signal at its default action, whatever the test runner set, except
  // `ignored` (when not 0), which it ignores from the start.
  // With `answers`, the child asks its keyboard queries and gets them as the answers.
  pid_t child(int (*body)(PosixTerminal&), int ignored = 0, const std::string& answers = "") {
    output();
    const pid_t pid = deadline::fork_child();
    if (pid != 0) {
      if (pid > 0 && !answers.empty()) {
        early_ = output(PosixTerminal::kKeyboardQueries);
        type(answers);
      }
      return pid;
    }
    setpgid(0, 0);
    prctl(PR_SET_DUMPABLE, 0);  // no core files from the signals that would write one
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
    PosixTerminalOptions o = options_on(slave_);
    if (!answers.empty()) o.query_timeout_ms = 5000;
    PosixTerminal t(o);
    t.start();
    Screen s;
    s.cells[0][0].ch = 'M';
    t.present(s);
    _exit(body(t));
  }
  // In a child: reads keys until `stop` comes (0), or the input ends, a termination is
  // asked for or the deadline passes (3): a child never waits for ever.
  static int keys_until(PosixTerminal& t, uint16_t stop) {
    const auto end = deadline::Clock::now() + deadline::kLimit;
    uint16_t code = 0;
    while (t.read_key(std::max(deadline::ms_left(end), 1), &code) == KeyWait::kKey)
      if (code == stop) return 0;
    return 3;
  }
  uint16_t key(int timeout = 1000) {
    uint16_t code = 0;
    const KeyWait w = term_->read_key(timeout, &code);
    EXPECT_EQ(w, KeyWait::kKey);
    return w == KeyWait::kKey ? code : 0;
  }

  int master_ = -1, slave_ = -1;
  std::unique_ptr<PosixTerminal> term_;
  std::string early_;
};

TEST_F(PosixTerminalTest, StartTakesOverTheTerminalAndRestorePutsItBack) {
  struct termios before {};
  tcgetattr(slave_, &before);
  ASSERT_TRUE(before.c_lflag & ECHO);
  PosixTerminal& t = start();
  EXPECT_EQ(t.setup_sequence(), kSetup);
  EXPECT_EQ(output(kSetup), kSetup) << "nothing asked, no keyboard protocol turned on";
  struct termios raw {};
  tcgetattr(slave_, &raw);
  EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
  EXPECT_FALSE(raw.c_oflag & OPOST);

  Screen s;
  s.cells[0][0] = Cell{0xC9, 0x1F};
  s.cells[24][79] = Cell{0xBC, 0x1F};
  t.present(s);
  const std::string drawn = output("╝");
  EXPECT_NE(drawn.find("╔"), std::string::npos);
  t.bell();
  EXPECT_EQ(output(), "\a");

  t.restore();
  const std::string reset = output(kReset);
  EXPECT_EQ(reset, kReset);
  // A terminal without an alternate screen (the Linux console) keeps what was drawn: it is
  // cleared first, so that the shell does not write over the last screen.
  EXPECT_LT(reset.find("\x1b[0m\x1b[H\x1b[2J"), reset.find("\x1b[?1049l"));
  struct termios after {};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  t.restore();
  EXPECT_EQ(output(), "") << "restoring twice sends nothing more";
}

TEST_F(PosixTerminalTest, KeysAreDecodedQueuedAndALoneEscTimesOut) {
  PosixTerminal& t = start();
  output();
  EXPECT_FALSE(t.key_waiting());
  type("a\x1b[1;5D\x1b[13;5u\r");
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(t.key_waiting());
  EXPECT_EQ(key(), 'a');
  EXPECT_EQ(key(), keys::kCtrlLeft);
  EXPECT_EQ(key(), keys::kCtrlEnter);
  EXPECT_EQ(key(), keys::kEnter);
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(30, &code), KeyWait::kTimeout);

  type("\x1b");
  EXPECT_EQ(key(), keys::kEsc) << "a lone ESC is Esc once no sequence follows";
  type("\x1b");
  std::this_thread::sleep_for(5ms);
  type("OP");  // the rest of the sequence within the time-out
  EXPECT_EQ(key(), keys::kF1);
}

TEST_F(PosixTerminalTest, CtrlCRaisesTheBreakFlagAndEndsTheWait) {
  PosixTerminal& t = start();
  type("\x03z");
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(1000, &code), KeyWait::kInterrupted);
  EXPECT_TRUE(break_flag());
  break_flag() = false;
  EXPECT_EQ(key(), 'z');
}

TEST_F(PosixTerminalTest, ATerminationSignalEndsAWaitAtOnce) {
  PosixTerminal& t = start();
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    kill(getpid(), SIGTERM);
  });
  const auto began = std::chrono::steady_clock::now();
  uint16_t code = 0;
  const KeyWait w = t.read_key(10000, &code);
  sender.join();
  EXPECT_EQ(w, KeyWait::kInterrupted);
  EXPECT_EQ(termination_request(), SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
}

TEST_F(PosixTerminalTest, EndOfInputClosesAfterTheQueuedKeys) {
  PosixTerminal& t = start();
  type("q\x1b");
  std::this_thread::sleep_for(20ms);
  t.key_waiting();
  close(master_);  // the terminal goes away
  master_ = -1;
  EXPECT_EQ(key(), 'q');
  EXPECT_EQ(key(), keys::kEsc);
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(10000, &code), KeyWait::kClosed);
}

TEST_F(PosixTerminalTest, ASmallTerminalShowsAMessageUntilItIsEnlarged) {
  resize(70, 20);
  PosixTerminal& t = start();
  EXPECT_NE(output("program.").find("\x1b[1;1HPlease make this terminal at least 80 x 24 (it is 70 x 20). Ctrl-C"),
            std::string::npos);
  Screen s;
  s.cells[2][2].ch = 'M';
  t.present(s);
  type("x\x1b");
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(100, &code), KeyWait::kTimeout) << "keys typed meanwhile are dropped";
  EXPECT_EQ(output().find('M'), std::string::npos) << "nothing is drawn";

  resize(30, 20);  // narrower: the message is wrapped to fit
  raise(SIGWINCH);
  EXPECT_EQ(t.read_key(60, &code), KeyWait::kTimeout);
  const std::string narrow = output("program.");
  EXPECT_NE(narrow.find("\x1b[1;1HPlease make this terminal at\x1b[2;1Hleast 80 x 24 (it is 30 x 20)."
                        "\x1b[3;1HCtrl-C ends the program."),
            std::string::npos)
      << ::testing::PrintToString(narrow);

  resize(100, 30);
  raise(SIGWINCH);
  EXPECT_EQ(t.read_key(60, &code), KeyWait::kTimeout) << "nothing typed while it was small comes late";
  const std::string repaint = output("M");
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(repaint.find("\x1b[5;11H  M"), std::string::npos) << "centred in 100 x 30";
  EXPECT_EQ(t.cols(), 100);
}

// Ctrl-C while the message shows ends the program (a termination request), instead of
// opening a Program Stop screen that no one can see.
TEST_F(PosixTerminalTest, CtrlCOnASmallTerminalAsksForTheEnd) {
  resize(79, 24);
  PosixTerminal& t = start();
  output("program.");
  type("\x03");
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(10000, &code), KeyWait::kInterrupted);
  EXPECT_EQ(termination_request(), SIGINT);
  EXPECT_FALSE(break_flag());
}

// At 80 x 24 the display is drawn from the top row without its row_left_out.
TEST_F(PosixTerminalTest, ATerminalOf24RowsLeavesOutTheChosenRow) {
  resize(80, 24);
  PosixTerminal& t = start();
  output();
  Screen s;
  for (int r = 0; r < kRows; ++r) s.cells[r][0].ch = static_cast<uint8_t>('A' + r);
  s.row_left_out = 2;
  t.present(s);
  const std::string drawn = output("Y");
  EXPECT_EQ(drawn.find("Please make"), std::string::npos);
  EXPECT_NE(drawn.find("\x1b[2;1HC"), std::string::npos) << ::testing::PrintToString(drawn);
  EXPECT_NE(drawn.find("\x1b[24;1HY"), std::string::npos);
  EXPECT_EQ(drawn.find('B'), std::string::npos);
  type("k");
  EXPECT_EQ(key(), 'k');
}

// A terminal larger than the display shows it in the middle, and keeps it there when it is
// resized; the cursor stands where the display has it.
TEST_F(PosixTerminalTest, ALargerTerminalShowsTheDisplayCentred) {
  resize(132, 43);
  PosixTerminal& t = start();
  output();
  Screen s;
  s.cells[0][0].ch = 'A';
  s.cells[24][79].ch = 'Z';
  s.cursor_visible = true;
  s.cursor_row = 25;
  s.cursor_col = 80;
  t.present(s);
  const std::string drawn = output("\x1b[?25h");
  EXPECT_NE(drawn.find("\x1b[2J\x1b[10;27H\x1b[0;37;40mA "), std::string::npos) << ::testing::PrintToString(drawn);
  EXPECT_NE(drawn.find("\x1b[34;27H"), std::string::npos) << "the last row";
  EXPECT_NE(drawn.find("Z\x1b[3 q\x1b[34;106H\x1b[?25h"), std::string::npos) << "the cursor, on cell 25,80";

  resize(90, 26);
  raise(SIGWINCH);
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(20, &code), KeyWait::kTimeout);
  const std::string again = output("\x1b[?25h");
  EXPECT_NE(again.find("\x1b[1;6H\x1b[0;37;40mA "), std::string::npos) << ::testing::PrintToString(again);
  EXPECT_LT(again.find("\x1b[2J"), again.find("\x1b[1;6H")) << "cleared first: the old place is blank";
  EXPECT_NE(again.find("\x1b[25;85H\x1b[?25h"), std::string::npos);
}

// A program that dies still leaves the terminal as it found it: on a second termination
// signal (the first one is only a request), on a crash, and on every other signal whose
// default action ends the process, which then still ends it that way.
TEST_F(PosixTerminalTest, DyingProcessesPutTheTerminalBack) {
  struct Case {
    int signal;       // sent from outside; 0: the child aborts itself
    bool exits;       // ends with exit code 128 + signal instead of dying of it
    int ignored = 0;  // a signal the child ignores, sent first: it changes nothing
  } cases[] = {
      {SIGTERM, true}, {0, false},        {SIGQUIT, false}, {SIGUSR1, false},  {SIGUSR2, false},
      {SIGALRM, false}, {SIGPIPE, false}, {SIGSEGV, false}, {SIGBUS, false},   {SIGFPE, false},
      {SIGILL, false},  {SIGTRAP, false}, {SIGSYS, false},  {SIGXCPU, false},  {SIGXFSZ, false},
      {SIGVTALRM, false}, {SIGPROF, false}, {SIGIO, false}, {SIGPWR, false},   {SIGSTKFLT, false},
      {SIGRTMIN, false}, {SIGRTMAX, false}, {SIGQUIT, false, SIGPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal == 0 ? std::string("abort") : strsignal(c.signal));
    deadline::Child pid(child(c.signal == 0 ? +[](PosixTerminal&) -> int { abort(); }
                                            : +[](PosixTerminal&) -> int {
                                                // Waits to be ended from outside (a bounded time).
                                                for (auto end = deadline::Clock::now() + deadline::kLimit;
                                                     deadline::Clock::now() < end;)
                                                  usleep(10000);
                                                return 99;
                                              },
                              c.ignored));
    ASSERT_GT(pid.pid(), 0);
    std::string seen = output("M");
    ASSERT_NE(seen.find(kSetup), std::string::npos) << seen;
    if (c.ignored) {
      kill(pid.pid(), c.ignored);
      std::this_thread::sleep_for(20ms);
    }
    if (c.signal != 0) kill(pid.pid(), c.signal);
    if (c.exits) {
      std::this_thread::sleep_for(20ms);
      kill(pid.pid(), c.signal);
    }
    int status = 0;
    ASSERT_TRUE(pid.wait(&status)) << "the child did not end; it wrote: " << seen + output();
    if (c.exits) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status;
    } else {
      const int expected = c.signal == 0 ? SIGABRT : c.signal;
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == expected) << status;
    }
    seen += output();
    const size_t setup_at = seen.find(kSetup);
    ASSERT_NE(setup_at, std::string::npos);
    EXPECT_NE(seen.find(kReset, setup_at), std::string::npos);
    struct termios after {};
    tcgetattr(slave_, &after);
    EXPECT_TRUE(after.c_lflag & ECHO) << "cooked mode again";
    EXPECT_TRUE(after.c_lflag & ICANON) << "cooked mode again";
  }
}

// A file view taken after the terminal was taken over puts a SIGBUS handler of its own
// before the terminal's: a SIGBUS that is no fault in a view still puts the terminal
// back once and ends the process with SIGBUS.
TEST_F(PosixTerminalTest, ASigbusBesideAFileViewStillEndsTheProcessWithIt) {
  deadline::Child pid(child(+[](PosixTerminal&) -> int {
    {
      FILE* f = std::fopen("VIEW.DAT", "wb");
      std::fputs("view", f);
      std::fclose(f);
    }
    PosixFileSystem fs;
    Handle h = -1;
    if (fs.open("VIEW.DAT", Access::kRead, Share::kDenyNone, &h) != 0 || fs.map_view(h, 4) == nullptr) return 4;
    raise(SIGBUS);
    return 99;
  }));
  ASSERT_GT(pid.pid(), 0);
  int status = 0;
  ASSERT_TRUE(pid.wait(&status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) << status;
  const std::string seen = output();
  EXPECT_EQ(count(seen, kReset), 1u);
  unlink("VIEW.DAT");
}

// A stop from outside (SIGTSTP: Ctrl-Z is a key here) hands the terminal back to the shell
// as it was found; on SIGCONT the program takes it again and draws everything anew. Keys are
// typed only once the child has shown that it has the terminal again.
TEST_F(PosixTerminalTest, AStopHandsTheTerminalBackAndContinueTakesItAgain) {
  deadline::Child pid(child(
      [](PosixTerminal& t) {
        const int rc = keys_until(t, 'q');
        t.restore();
        return rc;
      },
      0, kKittyAnswers));
  ASSERT_GT(pid.pid(), 0);
  std::string all = output("M");
  ASSERT_NE(all.find('M'), std::string::npos) << all;
  kill(pid.pid(), SIGTSTP);
  int status = 0;
  ASSERT_TRUE(pid.wait(&status, deadline::kLimit, WUNTRACED)) << "no stop; it wrote: " << all + output();
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  all += output(kReset);
  EXPECT_NE(all.find(kReset), std::string::npos);
  struct termios stopped {};
  tcgetattr(slave_, &stopped);
  EXPECT_TRUE(stopped.c_lflag & ECHO) << "cooked mode while stopped";

  kill(pid.pid(), SIGCONT);
  // Taken again: raw mode first, then the set-up and the screen drawn anew.
  const std::string again = output("M");
  all += again;
  const size_t setup_at = again.find(kSetup);
  ASSERT_NE(setup_at, std::string::npos) << "not taken again; it wrote: " << again;
  EXPECT_NE(again.find("\x1b[2J", setup_at), std::string::npos) << "drawn anew";
  ASSERT_NE(again.find('M', setup_at), std::string::npos) << again;
  struct termios raw {};
  tcgetattr(slave_, &raw);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  type("q");
  ASSERT_TRUE(pid.wait(&status)) << "'q' was not taken; it wrote: " << all + output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  all += output();
  EXPECT_EQ(count(all, "\x1b[>1u"), 2u) << "the kitty protocol, at the start and again on continuing";
  EXPECT_EQ(count(all, "\x1b[>1u"), count(all, "\x1b[<u")) << "keyboard protocol pushes and pops";
}

// A continue without a stop of ours before it (SIGSTOP cannot be caught, SIGCONT may come
// alone) finds the keyboard protocol still pushed: it is taken back before it is asked for
// again, so that the one pop at the end leaves the shell's keyboard as it was.
TEST_F(PosixTerminalTest, AContinueAloneLeavesTheKeyboardProtocolPushedOnce) {
  PosixTerminal& t = start_answering(kKittyAnswers);
  std::string all = output(kSetup);
  raise(SIGCONT);
  uint16_t code = 0;
  EXPECT_EQ(t.read_key(20, &code), KeyWait::kTimeout);
  all += output(kSetup);
  EXPECT_EQ(count(all, kSetup), 2u) << "set up again";
  t.restore();
  all += output(kReset);
  EXPECT_EQ(count(all, "\x1b[>1u"), 2u);
  EXPECT_EQ(count(all, "\x1b[>1u"), count(all, "\x1b[<u"));
}

// The kitty keyboard protocol and modifyOtherKeys are turned on only where the terminal
// answers their query (the device attributes that every terminal answers come last), and
// taken back at the end; keys typed while the answers come are kept.
TEST_F(PosixTerminalTest, KeyboardProtocolsAreTurnedOnOnlyWhereTheTerminalAnswers) {
  struct Case {
    const char* what;
    std::string answers;
    std::string on, off;  // the protocols turned on, and taken back at the end
    std::string typed;    // keys among the answers
  } cases[] = {
      {"kitty", kKittyAnswers, "\x1b[>1u", "\x1b[<u", ""},
      {"xterm", "\x1b[>4;0m\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[>4;2m", "\x1b[>4m", ""},
      {"both", "\x1b[?0u\x1b[>4;0m\x1b[?62c", "\x1b[>4;2m\x1b[>1u", "\x1b[>4m\x1b[<u", ""},
      {"neither (VTE, alacritty, rxvt, tmux)", "\x1b[?65;1;9c", "", "", ""},
      {"keys typed meanwhile", "a\x1b[?1;2cb", "", "", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PosixTerminal& t = start_answering(c.answers);
    const std::string sent = output();
    EXPECT_EQ(sent, kSetup + PosixTerminal::kKeyboardQueries + c.on);
    EXPECT_EQ(t.kitty_keyboard(), c.on.find("1u") != std::string::npos);
    EXPECT_EQ(t.modify_other_keys(), c.on.find("4;2m") != std::string::npos);
    for (char k : c.typed) EXPECT_EQ(key(), static_cast<uint16_t>(k));
    t.restore();
    EXPECT_EQ(output(), c.off + kReset);
  }
}

TEST_F(PosixTerminalTest, ATerminalThatAnswersNothingIsWaitedForOnlyAShortTime) {
  const auto began = std::chrono::steady_clock::now();
  PosixTerminal& t = start_answering("", 100);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
  EXPECT_FALSE(t.kitty_keyboard() || t.modify_other_keys());
  EXPECT_EQ(output(), kSetup + PosixTerminal::kKeyboardQueries);
}

// A VT100 has no alternate screen, no colours, no cursor shapes and cannot hide its
// cursor: none of that is sent, and attributes become bold, underline and reverse.
TEST_F(PosixTerminalTest, ATerminalGetsOnlyWhatItsEntryHas) {
  std::string why;
  const std::optional<TerminalCaps> vt100 = read_terminal_caps("vt100", &why);
  ASSERT_TRUE(vt100) << why;
  PosixTerminal& t = start_answering("\x1b[?1;2c", 5000, vt100);
  EXPECT_EQ(t.setup_sequence(), "\x1b[?7l\x1b[?1h\x1b=");  // autowrap off, application keypad
  output();
  Screen s;
  s.cells[0][0] = Cell{'A', 0x1E};
  s.cursor_visible = true;
  s.cursor_row = 2;
  s.cursor_col = 3;
  t.present(s);
  // Bright yellow on blue is bold, the rest normal; the cursor is moved, neither shaped nor shown.
  std::string drawn = "\x1b[0m\x1b[H\x1b[2J\x1b[0;1mA\x1b[0m" + std::string(79, ' ');
  for (int r = 2; r <= 25; ++r) drawn += "\x1b[" + std::to_string(r) + ";1H" + std::string(80, ' ');
  EXPECT_EQ(output("\x1b[2;3H"), drawn + "\x1b[2;3H");
  t.bell();
  EXPECT_EQ(output(), "\a");
  t.restore();
  EXPECT_EQ(output(), "\x1b[?1l\x1b>\x1b[?7h\x1b[0m\x1b[H\x1b[2J\x1b[0m");
}

}  // namespace
}  // namespace tagset::platform
