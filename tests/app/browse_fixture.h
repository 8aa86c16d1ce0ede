// Helpers for the browse list tests: records written into the three data files
// before the program runs (and read back after it), and the list rows of an open
// browse read off the screen.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/area_builder.h"
#include "core/errors.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "schema/app_files.h"
#include "files/statements.h"
#include "platform/posix_files.h"

namespace tagset::app::testing {

// A station of its own that creates the three files in the current folder (or
// opens them when they exist) and adds or lists records.
class Seed {
 public:
  Seed() {
    AreaBuilder b(global_);
    nam = schema::declare_names_file(b);
    ret = schema::declare_returns_file(b);
    cat = schema::declare_category_file(b);
    platform::Platform p;
    p.clock = &clock_;
    p.files = &posix_;
    runtime_ = std::make_unique<Runtime>(p);
    runtime_->global_area = &global_;
    RuntimeScope s(*runtime_);
    for (Operand f : {nam.file, ret.file, cat.file}) {
      files::SHARE(f);
      if (error_code() == kErrFileNotFound) files::CREATE(f);
      EXPECT_EQ(error_code(), kErrNone);
    }
  }
  ~Seed() {
    RuntimeScope s(*runtime_);
    try {
      runtime_->run_exit_steps();
    } catch (const ProgramEnd&) {
    }
  }
  Seed(const Seed&) = delete;
  Seed& operator=(const Seed&) = delete;

  void category(int number, std::string_view name) {
    RuntimeScope s(*runtime_);
    clear(cat.record);
    put(cat.cat_no, number);
    put(cat.category, name);
    files::ADD(cat.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
  }
  void person(std::string_view name, double phone = 0) {
    RuntimeScope s(*runtime_);
    clear(nam.record);
    put(nam.name, name);
    put_real(nam.phone, phone);
    files::ADD(nam.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
  }
  // A person with an address.
  void person_at(std::string_view name, std::string_view address, std::string_view city, std::string_view zip,
                 double phone = 0) {
    RuntimeScope s(*runtime_);
    clear(nam.record);
    put(nam.name, name);
    put(nam.address, address);
    put(nam.city, city);
    put(nam.state, "IL");
    put(nam.zip, zip);
    put_real(nam.phone, phone);
    files::ADD(nam.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
  }
  // A person in the categories `cats` (slots in order).
  void member(std::string_view name, std::initializer_list<int> cats) {
    RuntimeScope s(*runtime_);
    clear(nam.record);
    put(nam.name, name);
    put(nam.address, "1 Main St");
    size_t slot = 0;
    for (int c : cats) put(nam.cat[slot++], c);
    files::ADD(nam.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
  }
  // Every person in name order with the six category numbers: "Adams: 1 0 0 0 0 0".
  std::vector<std::string> memberships() {
    return in_key_order(nam.name_key, nam.file, [this] {
      std::string line = clip(get_text(nam.name)) + ":";
      for (Operand c : nam.cat) line += " " + std::to_string(get_long(c));
      return line;
    });
  }
  void return_address(std::string_view name) {
    RuntimeScope s(*runtime_);
    clear(ret.record);
    put(ret.name, name);
    files::ADD(ret.file);
    EXPECT_EQ(error_code(), kErrNone) << name;
  }
  // Deletes every record of `file` (another station's doing, when called from a hook).
  void delete_all(Operand file) {
    RuntimeScope s(*runtime_);
    files::SET(file);
    while (!files::IS_EOF(file)) {
      files::NEXT(file);
      if (error_code() != kErrNone) break;
      files::DELETE(file);
      EXPECT_EQ(error_code(), kErrNone);
    }
  }
  // Every person in name order, as "name / address".
  std::vector<std::string> people() {
    return in_key_order(nam.name_key, nam.file,
                        [this] { return clip(get_text(nam.name)) + " / " + clip(get_text(nam.address)); });
  }
  // Every category in number order, as "number name".
  std::vector<std::string> categories() {
    return in_key_order(cat.cat_key, cat.file, [this] {
      return std::to_string(get_long(cat.cat_no)) + " " + clip(get_text(cat.category));
    });
  }

  schema::NamesFile nam{};
  schema::ReturnsFile ret{};
  schema::CategoryFile cat{};

 private:
  platform::ManualClock clock_;
  platform::PosixFileSystem posix_;
  Area global_{"GLOBAL", true, {}, {}};
  std::unique_ptr<Runtime> runtime_;

  // `line` of each record in the order of `key`.
  std::vector<std::string> in_key_order(Operand key, Operand file, const std::function<std::string()>& line) {
    RuntimeScope s(*runtime_);
    std::vector<std::string> out;
    files::SET(key);
    while (!files::IS_EOF(file)) {
      files::NEXT(file);
      if (error_code() != kErrNone) break;
      out.push_back(line());
    }
    return out;
  }
};

// Where a browse shows its rows: the window is found by its title.
struct ListLayout {
  std::string title;
  int title_row, title_col;  // in the window
  int first_row, col, width, rows;
};
// (the title with the decoration before it: the main menu has a " CATEGORY FILE " item)
inline const ListLayout kCategoryFile{"\x0F CATEGORY FILE", 2, 11, 5, 6, 27, 13};
inline const ListLayout kCategoryList{"CATEGORY LIST", 2, 9, 6, 4, 22, 12};
inline const ListLayout kAddressList{"ADDRESS LIST FILE", 2, 26, 8, 4, 59, 11};
inline const ListLayout kReturnList{"RETURN ADDRESS FILE", 2, 23, 6, 3, 58, 13};

// The list area's colour; the row under the bar shows in another.
inline constexpr uint8_t kListColour = 0x0B;

// What a browse showed at one point of the script.
struct ListShot {
  bool open = false;              // the window was on the screen
  std::vector<std::string> rows;  // each row's text, blanks trimmed; "" for a blank row
  int bar = 0;                    // the highlighted row (0: none)
  bool list_colour = true;        // every cell of the rows off the bar is in the list area's colour
};

template <class Base>
class BrowseHelpers : public Base {
 protected:
  static std::string trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    return s;
  }

  // Takes a shot of the list when the script reaches this point.
  ListShot& shot(const ListLayout& l) {
    shots_.push_back(std::make_unique<ListShot>());
    ListShot* out = shots_.back().get();
    this->at_this_point([out, l](platform::MemTerminal& t) {
      for (int r = 1; r <= 25 && !out->open; ++r) {
        const std::string line = t.row_text(r);
        const size_t at = line.find(l.title);
        if (at == std::string::npos) continue;
        const int top = r - l.title_row + 1, left = static_cast<int>(at) + 1 - l.title_col + 1;
        out->open = true;
        for (int i = 0; i < l.rows; ++i) {
          const int row = top + l.first_row - 1 + i, col = left + l.col - 1;
          out->rows.push_back(trim(t.text(row, col, l.width)));
          if (t.attr(row, col + 1) != kListColour && out->bar == 0) out->bar = i + 1;
        }
        for (int i = 0; i < l.rows; ++i)
          for (int c = 0; c < l.width && i + 1 != out->bar; ++c)
            out->list_colour =
                out->list_colour && t.attr(top + l.first_row - 1 + i, left + l.col - 1 + c) == kListColour;
      }
    });
    return *out;
  }
  // The non-blank rows of a shot.
  static std::vector<std::string> filled(const ListShot& s) {
    std::vector<std::string> out;
    for (const std::string& r : s.rows)
      if (!r.empty()) out.push_back(r);
    return out;
  }

  // From the start screen through the main menu into a browse.
  void open_categories() {
    this->start_program();
    this->key(keys::kEnter);
  }
  void open_returns() {
    this->start_program();
    this->keys_({keys::kRight, keys::kEnter});
  }
  // Files with one category and one return address, and the category file
  // (menu_item 1) or the return labels (2) open on them.
  void open_with_one_record(int menu_item) {
    {
      Seed seed;
      seed.category(1, "FRIENDS");
      seed.return_address("HOME");
    }
    if (menu_item == 1) open_categories();
    if (menu_item == 2) open_returns();
  }
  void open_addresses() {
    this->start_program();
    this->keys_({keys::kDown, keys::kEnter});
  }
  // Ctrl-Esc out of the browse and out of the main menu: the program ends.
  void leave() { this->keys_({keys::kCtrlEsc, keys::kCtrlEsc}); }
  // At this point of the script: the bottom row, blanks at its ends cut.
  std::string& bottom_row() {
    texts_.push_back(std::make_unique<std::string>());
    std::string* out = texts_.back().get();
    this->at_this_point([out](platform::MemTerminal& t) { *out = trim(t.row_text(25)); });
    return *out;
  }
  // At this point of the script, whether a window with this title is on the screen.
  bool& showing(const std::string& title) {
    flags_.push_back(std::make_unique<bool>(false));
    bool* out = flags_.back().get();
    this->at_this_point([out, title](platform::MemTerminal& t) {
      *out = *out || AppFixture::find(t, title).first != 0;
    });
    return *out;
  }

 private:
  std::vector<std::unique_ptr<ListShot>> shots_;
  std::vector<std::unique_ptr<bool>> flags_;
  std::vector<std::unique_ptr<std::string>> texts_;
};

using BrowseTest = BrowseHelpers<AppFixture>;

// "NN NAME" rows of the category file list for numbers first..last.
inline std::vector<std::string> numbered(int first, int last) {
  std::vector<std::string> out;
  for (int n = first; n <= last; ++n) {
    const std::string no = std::to_string(n);
    out.push_back(no + "   CATEGORY " + no);
  }
  return out;
}

}  // namespace tagset::app::testing
