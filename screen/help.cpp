#include "screen/help.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "core/runtime.h"
#include "platform/platform.h"
#include "platform/search_path.h"
#include "core/sound.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/entries.h"
#include "screen/help_file.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/windows.h"

namespace tagset::screen {

namespace {

const std::string kReturn = "RETURN  ";
constexpr size_t kHistory = 100;

enum Message { kNoHelp = 0, kNoFile = 1, kNoTopic = 2 };

std::vector<std::string>& help_folders() {
  static std::vector<std::string> folders;
  return folders;
}

// The folder of a path as the file system gives it in full ("." for none).
std::string folder_of(const std::string& path) {
  platform::FileSystem* fs = rt().platform().files;
  const std::string full = fs != nullptr ? fs->full_path(path) : path;
  const size_t slash = full.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : full.substr(0, slash);
}

// Reads the whole help file: the name as set, then its bare name in each PATH folder
// and in the program's own folders. When none has it, `looked_in` gets the folders: the
// name's own and the program's first, where the file is most likely meant to be.
bool read_file(std::vector<uint8_t>* bytes, std::vector<std::string>* looked_in) {
  platform::FileSystem* fs = rt().platform().files;
  const std::string& name = state().help.file;
  if (fs == nullptr || name.empty()) return false;
  const size_t slash = name.find_last_of("/\\");
  const std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  std::vector<std::string> own = {name}, on_path = platform::on_search_path(bare);
  for (const std::string& folder : help_folders()) own.push_back(folder + "/" + bare);
  std::vector<std::string> tries = {name};
  tries.insert(tries.end(), on_path.begin(), on_path.end());
  tries.insert(tries.end(), own.begin() + 1, own.end());
  for (const std::string& t : tries) {
    platform::Handle h = -1;
    if (fs->open(t, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) continue;
    uint64_t size = 0;
    fs->size(h, &size);
    bytes->assign(size, 0);
    size_t got = 0;
    fs->read_at(h, 0, bytes->data(), bytes->size(), &got);
    bytes->resize(got);
    fs->close(h);
    return true;
  }
  for (const std::vector<std::string>* places : {&own, &on_path})
    for (const std::string& t : *places) {
      const std::string folder = folder_of(t);
      if (std::find(looked_in->begin(), looked_in->end(), folder) == looked_in->end()) looked_in->push_back(folder);
    }
  return false;
}

// Opens the help file, loading its index the first time; a message number on failure,
// with the folders looked in when no file was found.
std::optional<Message> open_file(std::vector<uint8_t>* bytes, std::vector<std::string>* looked_in) {
  Help& h = state().help;
  if (!read_file(bytes, looked_in)) return h.loaded ? kNoFile : kNoHelp;
  looked_in->clear();
  if (h.loaded) return std::nullopt;
  std::optional<HelpIndex> index = read_help_index(*bytes);
  if (!index) return kNoHelp;
  h.format = index->format;
  h.index = std::move(index->entries);
  h.loaded = true;
  return std::nullopt;
}

const HelpIndexEntry* find_topic(const std::string& name) {
  for (const HelpIndexEntry& e : state().help.index)
    if (e.name == name) return &e;
  return nullptr;
}

// The nearest hot spot in a direction, or the farthest one on the opposite side.
int neighbour(const std::vector<HotSpot>& spots, int from, int drow, int dcol) {
  const HotSpot& a = spots[from];
  auto along = [&](const HotSpot& b) { return drow ? (b.row - a.row) * drow : (b.col - a.col) * dcol; };
  auto dist = [&](const HotSpot& b) {
    const long dy = static_cast<long>(b.row - a.row) * 80 / 25, dx = b.col - a.col;
    return dy * dy + dx * dx;
  };
  int pick = -1;
  long best = 0;
  for (int i = 0; i < static_cast<int>(spots.size()); ++i)
    if (i != from && along(spots[i]) > 0 && (pick < 0 || dist(spots[i]) < best)) pick = i, best = dist(spots[i]);
  if (pick >= 0) return pick;
  for (int i = 0; i < static_cast<int>(spots.size()); ++i)
    if (i != from && along(spots[i]) < 0 && (pick < 0 || dist(spots[i]) > best)) pick = i, best = dist(spots[i]);
  return pick < 0 ? from : pick;
}

class HelpWindow {
 public:
  explicit HelpWindow(bool over_runtime_window = false)
      : saved_(save_area(1, 1, 25, 80)), cursor_(display()), over_runtime_window_(over_runtime_window) {
    const Display& d = state().display;
    row_ = d.row < 1 || d.row > 25 ? 1 : d.row;
    col_ = d.col < 1 || d.col > 80 ? 1 : d.col;
    width_ = d.cols < 0 || d.cols > 80 ? 1 : d.cols;
    state().input.in_help = true;
  }
  ~HelpWindow() {
    restore_area(saved_, 1, 1, 25, 80);
    display().cursor_row = cursor_.cursor_row;
    display().cursor_col = cursor_.cursor_col;
    display().cursor_visible = cursor_.cursor_visible;
    display().cursor_shape = cursor_.cursor_shape;
    state().input.in_help = false;
  }

  void run(const std::string& first) {
    if (auto m = open_file(&file_, &looked_in_)) {
      show_message(*m);
    } else {
      first_ = first;
      go(first);
    }
    while (!done_) step();
  }

 private:
  // Shows topic `name` (step 3 on), or the message for an unknown one.
  void go(const std::string& name) {
    topic_.reset();
    name_ = name;
    const HelpIndexEntry* e = find_topic(name);
    if (e == nullptr) {
      if (name == kReturn) {
        done_ = true;
        return;
      }
      show_message(kNoTopic);
      return;
    }
    topic_ = read_help_topic(file_, e->offset, state().help.format);
    if (!topic_) {
      show_message(kNoFile);  // the record is damaged: the file is not usable
      return;
    }
    auto it = state().help.last_spot.find(name);
    spot_ = it == state().help.last_spot.end() ? 0 : it->second;
    if (spot_ >= static_cast<int>(topic_->spots.size())) spot_ = 0;
    draw_topic();
  }

  void show_message(Message m) {
    topic_.reset();
    restore_area(saved_, 1, 1, 25, 80);
    hide_cursor();
    draw_box(9, 20, 3, 40, kMessageColour, false, false);
    write_centred(state().help.messages[m], 10, 21, 38, kMessageColour);
    if (!looked_in_.empty()) show_where_looked();
    beep();
  }

  // Below the message: the folders in which no help file was found, as many as fit
  // (a folder too long for the window loses its beginning).
  void show_where_looked() {
    const std::string& name = state().help.file;
    const size_t slash = name.find_last_of("/\\");
    std::vector<std::string> lines = {(slash == std::string::npos ? name : name.substr(slash + 1)) +
                                      " is in none of these folders:"};
    constexpr int kTop = 12, kMaxLines = 25 - kTop - 1;
    for (size_t i = 0; i < looked_in_.size(); ++i) {
      if (static_cast<int>(lines.size()) == kMaxLines - 1 && i + 1 < looked_in_.size()) {
        lines.push_back("and " + std::to_string(looked_in_.size() - i) + " more on the PATH");
        break;
      }
      lines.push_back("  " + looked_in_[i]);
    }
    size_t width = 38;
    for (const std::string& l : lines) width = std::max(width, l.size());
    width = std::min<size_t>(width, 76);
    for (std::string& l : lines)
      if (l.size() > width) l = "  ..." + l.substr(l.size() - (width - 5));
    const int cols = static_cast<int>(width) + 2, col = (80 - cols) / 2 + 1;
    draw_box(kTop, col, static_cast<int>(lines.size()) + 2, cols, kMessageColour, false, false);
    for (size_t i = 0; i < lines.size(); ++i)
      write_text(lines[i], kTop + 1 + static_cast<int>(i), col + 1, static_cast<int>(width), kMessageColour);
  }

  void place(int h, int w) {
    const HelpTopic& t = *topic_;
    if (t.fixed) {
      wr_ = t.row, wc_ = t.col;
    } else {
      if (col_ + width_ + w - 1 <= 80)
        wc_ = col_ + width_;
      else if (col_ - w < 1)
        wc_ = 41 - w / 2;
      else
        wc_ = col_ - w;
      if (row_ + h <= 25)
        wr_ = row_ + 1;
      else if (row_ - h < 1)
        wr_ = 13 - h / 2;
      else
        wr_ = row_ - h;
    }
    wr_ = std::clamp(wr_, 1, std::max(1, 26 - h));
    wc_ = std::clamp(wc_, 1, std::max(1, 81 - w));
  }

  void draw_topic() {
    const HelpTopic& t = *topic_;
    restore_area(saved_, 1, 1, 25, 80);
    hide_cursor();
    place(t.height, t.width);
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const size_t i = static_cast<size_t>(y * t.width + x);
        const Cell under = saved_[static_cast<size_t>((wr_ + y - 1) * 80 + wc_ + x - 1) % saved_.size()];
        uint8_t ch = t.chars[i], attr = t.attrs[i];
        const uint8_t f = i < t.flags.size() ? t.flags[i] : 0;
        if ((f & 0x20) && ch == ' ') ch = under.ch;
        if ((f & 0x20) && !(f & 0x40)) {
          attr = under.attr;
          if (f & 0x04) attr |= 0x08;
          if (f & 0x08) attr |= 0x80;
          if (f & 0x02) attr = reverse_attr(attr);
        }
        put_cell(wr_ + y, wc_ + x, ch, attr);
      }
    draw_spots();
  }

  bool navigable() const { return topic_ && !topic_->single_link && !topic_->spots.empty(); }

  void draw_spots() {
    if (!navigable()) return;
    const auto& spots = topic_->spots;
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
      const HotSpot& s = spots[i];
      for (int x = 0; x < s.length; ++x) {
        const int r = wr_ + s.row - 1, c = wc_ + s.col - 1 + x;
        put_cell(r, c, cell_at(r, c).ch, i == spot_ ? s.highlight : s.normal);
      }
    }
  }

  // The next key. Over a runtime window the print job under way is left alone, and a
  // Ctrl-Break closes help with the break flag raised again for the window.
  std::optional<uint16_t> next_key() {
    if (!over_runtime_window_) return wait_key();
    uint16_t k = 0;
    switch (wait_key_raw(&k, true, false)) {
      case RawWait::kKey:
        return k;
      case RawWait::kBreak:
        platform::break_flag().store(true);
        return std::nullopt;
      case RawWait::kClosed:
        return std::nullopt;
    }
    return std::nullopt;
  }

  void step() {
    const std::optional<uint16_t> key = next_key();
    if (!key) {
      done_ = true;
      return;
    }
    uint16_t k = *key;
    if (k == keys::kShiftF1) k = keys::kF1;
    if (k == keys::kPgDn) k = keys::kEnter;
    switch (k) {
      case keys::kEsc:
      case keys::kCtrlEsc:
      case keys::kCtrlQ:
        done_ = true;
        return;
      case keys::kEnter:
      case keys::kCtrlEnter:
        if (!topic_ || topic_->spots.empty()) {
          done_ = true;
          return;
        }
        if (history_.size() >= kHistory) history_.pop_front();
        history_.push_back(name_);
        state().help.last_spot[name_] = spot_;
        go(topic_name(topic_->spots[topic_->single_link ? 0 : spot_].target));
        return;
      case keys::kPgUp:
        if (!history_.empty()) {
          const std::string back = history_.back();
          history_.pop_back();
          go(back);
        }
        return;
      case keys::kF1:
        if (history_.empty() || first_.empty()) {
          beep();
        } else {
          history_.clear();
          go(first_);
        }
        return;
      default:
        break;
    }
    if (keys::is_function_key(k)) {
      beep();  // no key hook is registered
      return;
    }
    if (!navigable()) {
      if (k >= 256) beep();
      return;
    }
    const auto& spots = topic_->spots;
    const int n = static_cast<int>(spots.size());
    int next = spot_;
    switch (k) {
      case keys::kTab:
        next = (spot_ + 1) % n;
        break;
      case keys::kShiftTab:
        next = (spot_ + n - 1) % n;
        break;
      case keys::kHome:
        next = 0;
        break;
      case keys::kEnd:
        next = n - 1;
        break;
      case keys::kUp:
        next = neighbour(spots, spot_, -1, 0);
        break;
      case keys::kDown:
        next = neighbour(spots, spot_, 1, 0);
        break;
      case keys::kLeft:
        next = neighbour(spots, spot_, 0, -1);
        break;
      case keys::kRight:
        next = neighbour(spots, spot_, 0, 1);
        break;
      default:
        if (k < 256) {
          const uint8_t want = static_cast<uint8_t>(k >= 'a' && k <= 'z' ? k - 32 : k);
          int found = -1;
          for (int j = 1; j <= n && found < 0; ++j) {
            const HotSpot& s = spots[(spot_ + j) % n];
            const uint8_t letter = static_cast<uint8_t>(s.letter >= 'a' && s.letter <= 'z' ? s.letter - 32 : s.letter);
            if (letter == want) found = (spot_ + j) % n;
          }
          if (found < 0)
            beep();
          else
            next = found;
        } else {
          beep();
        }
        break;
    }
    spot_ = next;
    draw_spots();
  }

  std::vector<Cell> saved_;
  platform::Screen cursor_;
  int row_ = 1, col_ = 1, width_ = 1;
  int wr_ = 1, wc_ = 1;
  std::vector<uint8_t> file_;
  std::vector<std::string> looked_in_;  // where no help file was found
  std::string first_, name_;
  // The topics followed in this window, for PgUp and F1; each window starts with none.
  std::deque<std::string> history_;
  std::optional<HelpTopic> topic_;
  int spot_ = 0;
  bool done_ = false;
  bool over_runtime_window_ = false;
};

}  // namespace

void add_help_folder(std::string folder) { help_folders().push_back(std::move(folder)); }

void set_help_file(std::string_view name) {
  Help& h = state().help;
  std::string n(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  const size_t slash = n.find_last_of("/\\");
  if (!n.empty() && n.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) n += ".HLP";
  h.file = n;
  h.loaded = false;
  h.index.clear();
}

void set_help_topic(std::string_view topic) {
  Help& h = state().help;
  h.set_topic = topic_name(topic);
  if (h.set_topic == std::string(8, ' ')) h.set_topic.clear();
  h.field_topic = h.set_topic;
}

void help(Operand file, Operand topic) {
  if (file != kOmitted) set_help_file(get_text(file));
  if (topic != kOmitted) set_help_topic(get_text(topic));
}

std::string current_help_topic() {
  const Help& h = state().help;
  return h.field_topic.empty() ? h.set_topic : h.field_topic;
}

void show_help(const std::string& topic) {
  const std::string t = topic_name(topic);
  if (t == kReturn) return;
  HelpWindow w;
  w.run(t);
}

void show_help_over_runtime_window(std::string_view topic) {
  if (state().input.in_help) return;  // the window came up over help: one help at a time
  HelpWindow w(true);
  w.run(topic_name(topic));
}

void set_help_messages(std::string_view none, std::string_view missing, std::string_view no_topic) {
  Help& h = state().help;
  h.messages[0] = std::string(none);
  h.messages[1] = std::string(missing);
  h.messages[2] = std::string(no_topic);
}

}  // namespace tagset::screen
