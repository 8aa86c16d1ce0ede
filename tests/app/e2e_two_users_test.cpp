// Two real users of one group sharing a data folder (mode 2770), as the sharing of the
// files is meant to be set up: what one of them puts in the folder never makes the
// other's program write outside it. User A imports a person whose address line is a
// shell command and puts links in place of PRINTER.OUT and PRINTER.PDF, to B's
// ~/.bashrc and ~/.profile; B prints the labels. B's files stay as they were, and the
// labels are in B's own folder. Needs root (to make the users) and tmux; skipped, with
// the reason, otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/deadline.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagset::testing::shell_quoted;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TwoUsers : public ::testing::Test, protected tagset::testing::TmuxClient {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making two users needs root";
    if (sh("command -v tmux && command -v setpriv && command -v useradd") != 0)
      GTEST_SKIP() << "tmux, setpriv or useradd is not installed";
    const std::string tag = std::to_string(::getpid() % 100000);
    group_ = "tgsg" + tag;
    a_ = "tgsa" + tag;
    b_ = "tgsb" + tag;
    if (sh("groupadd " + group_) != 0) GTEST_SKIP() << "groupadd " << group_ << " failed: users cannot be made here";
    made_group_ = true;
    std::string templ = (fs::temp_directory_path() / "tagset-users-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    base_ = templ;
    ::chmod(base_.c_str(), 0755);
    for (const std::string& u : {a_, b_}) {
      if (sh("useradd -M -N -g " + group_ + " -d " + shell_quoted((base_ / u).string()) + " -s /bin/sh " + u) != 0)
        GTEST_SKIP() << "useradd " << u << " failed: users cannot be made here";
      made_.push_back(u);
      fs::create_directory(base_ / u);
      ASSERT_EQ(sh("chown " + u + ":" + group_ + " " + shell_quoted((base_ / u).string())), 0);
      ::chmod((base_ / u).c_str(), 0700);
    }
    shared_ = base_ / "shared";
    fs::create_directory(shared_);
    ASSERT_EQ(sh("chown " + a_ + ":" + group_ + " " + shell_quoted(shared_.string())), 0);
    ::chmod(shared_.c_str(), 02770);
    home_b_ = base_ / b_;
    std::ofstream(home_b_ / ".bashrc") << "# B's own\n";
    ASSERT_EQ(sh("chown " + b_ + ":" + group_ + " " + shell_quoted((home_b_ / ".bashrc").string())), 0);
    ::chmod((home_b_ / ".bashrc").c_str(), 0600);
    use_socket("tagset-users-" + tag);
  }
  void TearDown() override {
    kill_server();
    for (const std::string& u : made_) sh("userdel " + u);
    if (made_group_) sh("groupdel " + group_);
    if (!base_.empty()) fs::remove_all(base_);
  }

  static int sh(const std::string& command) {
    return deadline::run_command(command + " >/dev/null 2>&1", 20s).status;
  }
  // `command` as `user` of the group, in the shared folder, with the umask a group
  // sharing files keeps, and nothing of root's environment.
  // (The sanitizers' settings go along: the leak checker's list of what it lets pass.)
  std::string as(const std::string& user, const std::string& command) const {
    std::string sanitizers;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) sanitizers += " " + std::string(name) + "=" + shell_quoted(v);
    return "setpriv --reuid=" + user + " --regid=" + group_ + " --init-groups env -i HOME=" +
           shell_quoted((base_ / user).string()) + " PATH=/usr/bin:/bin TERM=xterm" + sanitizers + " sh -c " +
           shell_quoted("umask 007; cd " + shell_quoted(shared_.string()) + " && " + command);
  }
  std::string tool(const std::string& name) const { return shell_quoted((fs::path(TAGSET_BUILD_DIR) / name).string()); }

  std::string group_, a_, b_;
  bool made_group_ = false;
  std::vector<std::string> made_;
  fs::path base_, shared_, home_b_;
};

TEST_F(TwoUsers, ALinkPutInTheSharedFolderByOneUserIsNotFollowedWhenTheOtherPrints) {
  std::ofstream(base_ / "cats.csv") << "number,name\n1,Friends\n";
  std::ofstream(base_ / "names.csv") << "name,address,city,state,zip,cat1\nEve Attacker,;id>>owned;#,Town,OH,45402,1\n";
  const std::string setup =
      tool("tagdata") + " import categories ../cats.csv && " + tool("tagdata") + " import names ../names.csv && ln -s " +
      shell_quoted((home_b_ / ".bashrc").string()) + " PRINTER.OUT && ln -s " +
      shell_quoted((home_b_ / ".profile").string()) + " PRINTER.PDF";
  const deadline::CommandResult made = deadline::run_command(as(a_, setup), 20s);
  ASSERT_EQ(made.status, 0) << made.out;

  // B prints the labels of category 1, raw and then as PDF, each without TRLPRN.
  for (const std::string format : {"raw", "pdf"}) {
    SCOPED_TRACE(format);
    const std::string run = as(b_, "TRLFORMAT=" + format + " " + tool("tagset") + "; echo $? > ../" + b_ + "/exit.txt");
    ASSERT_EQ(deadline::run_command(tmux("-f /dev/null new-session -d -x 80 -y 25 -s e2e " + shell_quoted(run)), 10s)
                  .status,
              0);
    ASSERT_TRUE(wait_for("Select Choice")) << screen();
    send("Enter");  // START PROGRAM
    ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
    send("Tab Tab Tab Tab Enter");  // PRINT LABELS
    ASSERT_TRUE(wait_for("SELECT CATEGORY FOR LABELS")) << screen();
    send_text("1");
    send("Enter");
    ASSERT_TRUE(wait_for("SELECT CATEGORY FOR LABELS", false)) << screen();
    send("End Enter");  // QUIT PROGRAM
    ASSERT_TRUE(deadline::wait_until([&] { return !read_file(home_b_ / "exit.txt").empty(); }, 10s)) << screen();
    EXPECT_EQ(read_file(home_b_ / "exit.txt"), "0\n");
    fs::remove(home_b_ / "exit.txt");
    kill_server();
  }
  EXPECT_EQ(read_file(home_b_ / ".bashrc"), "# B's own\n");
  EXPECT_FALSE(fs::exists(home_b_ / ".profile"));
  EXPECT_FALSE(fs::exists(shared_ / "owned"));
  EXPECT_TRUE(fs::is_symlink(shared_ / "PRINTER.OUT"));
  const fs::path own = home_b_ / ".local/share/tagset";
  struct stat st {};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  auto line = [](std::string text) {
    text.resize(33, ' ');
    return "\r" + text;
  };
  EXPECT_EQ(read_file(own / "PRINTER.OUT"), line("") + "\n" + line("Eve Attacker") + "\n" + line(";id>>owned;#") + "\n" +
                                                line("Town, OH 45402") + "\r\n\n\n\r\r\r\r");
  EXPECT_EQ(read_file(own / "PRINTER.PDF").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace tagset::app::testing
