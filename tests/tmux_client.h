// A test's own tmux server (its socket named by the test) holding one session, "e2e",
// in which the program runs at 80 x 25 (and others beside it, for more stations): the
// screen it shows and the keys typed into it, each call bounded by the tests'
// deadline. End-to-end fixtures take it as a base.
#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "tests/deadline.h"

namespace tagset::testing {

// `s` in single quotes for the shell.
inline std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxClient {
 public:
  // The server's socket name; until it is given, the client has no server.
  void use_socket(const std::string& name) { socket_ = name; }
  bool has_server() const { return !socket_.empty(); }

  // A tmux command line for this client's server.
  std::string tmux(const std::string& args) const { return "tmux -L " + socket_ + " " + args; }
  std::string screen() const { return screen_of("e2e"); }
  // Waits until the screen shows `text` (with `shown` false: until it no longer does).
  bool wait_for(const std::string& text, bool shown = true,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return wait_on("e2e", text, shown, limit);
  }
  // Keys by tmux's names ("Enter", "C-x", "Down"), or text typed as it is.
  void send(const std::string& keys) const { send_to("e2e", keys); }
  void send_text(const std::string& text) const { type_to("e2e", text); }

  // The same for another session of the server (a second station beside "e2e").
  std::string screen_of(const std::string& session) const {
    return deadline::run_command(tmux("capture-pane -p -t " + session + " 2>/dev/null"), std::chrono::seconds(10)).out;
  }
  bool wait_on(const std::string& session, const std::string& text, bool shown = true,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if ((screen_of(session).find(text) != std::string::npos) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void send_to(const std::string& session, const std::string& keys) const {
    deadline::run_command(tmux("send-keys -t " + session + " " + keys), std::chrono::seconds(10));
  }
  void type_to(const std::string& session, const std::string& text) const {
    deadline::run_command(tmux("send-keys -t " + session + " -l " + shell_quoted(text)), std::chrono::seconds(10));
  }
  void kill_server() const {
    if (has_server()) deadline::run_command(tmux("kill-server") + " >/dev/null 2>&1", std::chrono::seconds(10));
  }

 private:
  std::string socket_;
};

}  // namespace tagset::testing
