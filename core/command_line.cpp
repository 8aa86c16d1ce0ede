#include "core/command_line.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <vector>

namespace tagset {

namespace {

// The longest blanker delay the timer's tick counter holds (65520 ticks).
constexpr std::chrono::minutes kLongestDelay{60};

int slot_of(char c) {
  const size_t at = kSwitchLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<std::vector<std::string>> split(std::string_view tail) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = tail.size();
  bool after_argument = false;  // a comma here ends the argument just read
  while (i < n) {
    const char c = tail[i];
    if (c == ' ') {
      after_argument = false;
      ++i;
      continue;
    }
    if (c == ',') {
      if (!after_argument) {
        if (args.size() == kMaxArguments) return std::nullopt;
        args.emplace_back();
      }
      after_argument = false;
      ++i;
      continue;
    }
    if (args.size() == kMaxArguments) return std::nullopt;
    std::string arg;
    if (c == '"') {
      const size_t close = tail.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? n : close;
      arg.assign(tail.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? n : close + 1;
    } else {
      while (i < n && tail[i] != ' ' && tail[i] != ',') arg += tail[i++];
    }
    args.push_back(std::move(arg));
    after_argument = true;
  }
  return args;
}

// The first character of a slot value: yes, no (or given without value), or other.
bool is_yes(const std::string& v) { return !v.empty() && (v[0] == 'Y' || v[0] == 'y'); }
bool is_no_or_blank(const std::string& v) { return !v.empty() && (v[0] == 'N' || v[0] == 'n' || v[0] == ' '); }
bool is_yes_or_blank(const std::string& v) { return is_yes(v) || (!v.empty() && v[0] == ' '); }

// A whole number at the start of a text ("" and non-digits read as 0).
long whole_number(const std::string& v) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  long n = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && n < 1000000) n = n * 10 + (v[i++] - '0');
  return negative ? -n : n;
}

// A text of blanks and digits with at least one digit, the blanks only around them.
bool is_whole_number(const std::string& v) {
  const size_t first = v.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = v.find_last_not_of(' ');
  for (size_t i = first; i <= last; ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

}  // namespace

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  if (tail.size() > kMaxTail) tail.resize(kMaxTail);
  return tail;
}

CommandLine parse_command_line(std::string_view raw) {
  CommandLine line;
  std::string tail(raw.substr(0, kMaxTail));
  for (char& c : tail)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  auto args = split(tail);
  if (!args) {
    line.too_many = true;
    return line;
  }
  std::array<bool, 9> assigned{};
  std::vector<bool> consumed(args->size(), false);
  // Slash groups: every switch letter after the slash is given without a value.
  for (size_t a = 0; a < args->size(); ++a) {
    const std::string& arg = (*args)[a];
    if (arg.empty() || arg[0] != '/') continue;
    for (size_t i = 1; i < arg.size(); ++i) {
      const int s = slot_of(arg[i]);
      if (s < 0) continue;
      line.slots[s] = " ";
      assigned[s] = true;
    }
    consumed[a] = true;
  }
  // Letter=value: the text after the first "=", or a blank when nothing follows it.
  for (size_t a = 0; a < args->size(); ++a) {
    const std::string& arg = (*args)[a];
    if (consumed[a] || arg.empty()) continue;
    const int s = slot_of(arg[0]);
    const size_t eq = arg.find('=');
    if (s < 0 || eq == std::string::npos) continue;
    const std::string value = arg.substr(eq + 1, kMaxSwitchValue);
    line.slots[s] = value.empty() ? " " : value;
    assigned[s] = true;
    consumed[a] = true;
  }
  // The rest fill the unassigned slots in letter order.
  size_t next = 0;
  for (size_t a = 0; a < args->size(); ++a) {
    if (consumed[a]) continue;
    while (next < 9 && assigned[next]) ++next;
    if (next == 9) break;
    line.slots[next] = (*args)[a].substr(0, kMaxSwitchValue);
    assigned[next++] = true;
  }
  return line;
}

std::string wrong_switch(const CommandLine& line) {
  struct Rule {
    char letter;
    const char* what;
  };
  static constexpr Rule kYesOrNo[] = {{'B', "the bell"}, {'E', "the enhanced keyboard"}, {'L', "Num Lock"},
                                      {'S', "pausing of fatal-error messages"}, {'C', "the Program Stop screen"},
                                      {'F', "the fast screen"}};
  const std::string& v = line.slots[static_cast<size_t>(slot_of('V'))];
  if (!v.empty() && v != " " && !is_whole_number(v))
    return "V=" + v + ": the screen-blanking delay is a whole number of minutes (0 to 60)";
  for (const Rule& r : kYesOrNo) {
    const std::string& value = line.slots[static_cast<size_t>(slot_of(r.letter))];
    if (value.empty() || is_yes_or_blank(value) || is_no_or_blank(value)) continue;
    return std::string(1, r.letter) + "=" + value + ": " + r.what + " switch takes Y or N";
  }
  return "";
}

Settings settings_from(const CommandLine& line) {
  Settings s;
  s.switches = line.slots;
  const auto& v = line.slots[1];
  if (!v.empty()) {
    const long minutes = whole_number(v);
    s.blank_delay = minutes <= 0 ? std::chrono::minutes(0) : std::min(std::chrono::minutes(minutes), kLongestDelay);
  }
  const auto& b = line.slots[2];
  if (is_yes(b)) s.sound = true;
  if (is_no_or_blank(b)) s.sound = false;
  const auto& st = line.slots[5];
  if (is_yes(st)) s.halt_pause = true;
  if (is_no_or_blank(st)) s.halt_pause = false;
  if (is_yes_or_blank(line.slots[7])) s.stop_screen_suppressed = true;
  return s;
}

}  // namespace tagset
