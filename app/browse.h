// The browse list shared by CAT_T, CAT_LIST, ADDR_T and RET_T: one page of a keyed
// file held in a memory table (one row per visible line: the list columns and the
// record's position), re-read in key order around its first or last row to page,
// scroll and refresh, with Ins/Enter/Del handing the record to the file's form.
//
// A module declares its screen (two placeholders, then a repeat group holding the
// point field and one display entry per column: begin_list), its page table, and
// fills a Browse with the operand ids; its procedure body is then `browse.run()`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window_loop.h"
#include "core/operand.h"
#include "platform/terminal.h"
#include "screen/screen_builder.h"

namespace tagset {
class AreaBuilder;
}

namespace tagset::app {

// A line of a box drawing: `left`, `n` times `fill`, `right` (code page 437 bytes).
inline std::string box_line(uint8_t left, uint8_t fill, int n, uint8_t right) {
  return static_cast<char>(left) + std::string(static_cast<size_t>(n), static_cast<char>(fill)) +
         static_cast<char>(right);
}
inline std::string repeated(uint8_t c, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(c)); }

// One list column: the page table's field, the record field it is filled from and
// the display entry of the list row that shows it (kOmitted: kept in the table, shown
// by on_show_row).
struct BrowseColumn {
  Operand row = kOmitted;
  Operand record = kOmitted;
  Operand entry = kOmitted;
};

// A name locator: typed characters find the first record whose key starts there.
struct BrowseLocator {
  Operand entry = kOmitted;   // the locator area on the screen (a text entry)
  Operand text = kOmitted;    // string variable of `width` characters
  Operand record = kOmitted;  // the record field the key is built from
  Operand key = kOmitted;     // the key the text is looked up in; kOmitted: the list's own
                              // (CAT_T, in number order, finds a category by its name)
  int width = 0;
  int row = 0, col = 0;  // the locator area's position in the window
};

class Browse {
 public:
  // --- what the instance declares ---
  Operand file = kOmitted, key = kOmitted, record = kOmitted;
  Operand form = kOmitted;  // procedure table entry of the form (kOmitted: a lookup list without one)
  Operand screen = kOmitted, point = kOmitted, index = kOmitted;
  Operand table = kOmitted, row_pos = kOmitted;
  std::vector<BrowseColumn> columns;
  std::vector<BrowseColumn> key_columns;  // the columns that make up the key's value
  int page_size = 0, bar_width = 0;
  uint8_t list_colour = 0x0B;    // the colour area under the list: blanked and scrolled lines keep it
  std::vector<uint16_t> alerts;  // alert keys beyond Ctrl-Esc and Ctrl-Enter
  bool has_locator = false;
  BrowseLocator locator;
  // An instance alert key (F10), handled before anything else.
  std::function<void(Browse&, uint16_t key)> on_alert;
  // Replaces the standard add (CAT_T numbers new categories itself).
  std::function<void(Browse&)> on_add;
  // The record in the buffer in a few words for the bottom row ("SMITH, JOHN"), when
  // the list keeps its last delete to put back (declare_undo).
  std::function<std::string()> describe;
  // Shows what a row shows beyond its columns' entries (the row is in the table's row
  // buffer): ADDR_T's second column, the phone or the city and ZIP.
  std::function<void()> on_show_row;
  // What the bottom row adds after a delete (CAT_T: "TAKEN FROM 12 PEOPLE").
  std::function<std::string()> deleted_more;
  // Run once a deleted record is back in the file (CAT_T: its number back with the
  // people it was taken from).
  std::function<void()> on_put_back;
  // Drawn at every turn, over the page as it stands (CAT_LIST's marks).
  std::function<void(Browse&)> each_turn;

  // Declares the list index and the variables that carry computed operands of the
  // screen statements (before the screen is declared).
  void declare_variables(AreaBuilder& b);
  // Declares the locator's text of `width` characters: the browse has a locator.
  void declare_locator(AreaBuilder& b, int width);
  // Declares the image of the last record deleted from the list (a record of
  // `record_length` bytes): Ctrl-Z puts it back while the list is open.
  void declare_undo(AreaBuilder& b, int record_length);
  // Declares the locator area at row, col of the window; typed text is looked up in
  // `record_field`, through `by_key` when that is not the list's own key.
  void place_locator(screen::ScreenBuilder& s, int row, int col, Operand record_field, Operand by_key = kOmitted);
  // Declares the two placeholders, then opens the repeat group of `rows` list rows
  // with the point field, a bar of `bar_cols` at row, col; the caller declares the
  // columns' display entries and ends the group.
  void begin_list(screen::ScreenBuilder& s, int rows, int row, int col, int bar_cols);
  // The procedure body.
  void run();

  // --- building blocks, for the instance handlers ---
  void first_page();
  void last_page();
  void find();          // the page around `target` (or around the record buffer's key when 0)
  void refresh();       // rebuilt in place from its first row
  bool get_selected();  // the highlighted row's record into the buffer
  // Calls `procedure` with the highlighted record in the buffer (when the list was
  // the field completed), then rebuilds the page.
  void call_for_selected(Operand procedure);
  // After an add: when nothing is listed, the next turn leaves the browse.
  void close_if_empty();
  // The record position of the highlighted row (0: none).
  int32_t marked_position();
  // Shows the page around the record at `position`, the bar on it; false (nothing
  // moves) when it is not there.
  bool show_record(int32_t position);
  // Draws the rows of the page again as the table holds them (another form of a column).
  void redraw_rows();
  // The bar drawn on the highlighted row while another window reads the keys (FIND),
  // and taken away again before the list reads them itself.
  void show_bar();
  void hide_bar();
  int32_t target = 0;  // record position to highlight after the next rebuild (0 none)

 private:
  // The turns of the window loop: an alert key of the instance's, the first field,
  // the placeholder between it and the list, the list.
  Next alert_turn(uint16_t key);
  Next first_turn();
  Next lead_in_turn();
  Next list_turn();
  void list_key(uint16_t key);
  void add();
  // Hands the record buffer to the form with `action`; once the form is left, the
  // list's cursor (the locator's) shows again at once.
  void run_form(int32_t action);
  void enter(uint16_t key);
  void remove();
  void put_back();
  void changed_elsewhere();
  uint16_t watch_file();
  void note_stamp();
  void wait_if_emptied(int32_t rows_before);
  void empty_list_key();
  void down();
  void up();
  void page_down();
  void page_up();
  bool read_next();
  bool read_previous();
  void fill_row();
  void show_row();
  void key_into_record();
  void position_at_row(int32_t n);
  void step_over_row(int32_t n, bool forward);
  bool position_after_last();
  bool position_before_first();
  void fill_from_here();
  void show_page();
  void blank_list();
  void scroll_list(int lines);
  void locator_key(uint16_t key);
  void locator_show();
  void locator_search();
  Operand arg(int n, int32_t v);  // argument variable n, set to v

  Operand first_ = kOmitted, lead_in_ = kOmitted;  // the placeholders in front of the list
  Operand deleted_ = kOmitted;                     // the image of the last record deleted
  bool can_put_back_ = false;
  std::string deleted_words_;  // describe() of it
  uint32_t seen_stamp_ = 0;    // the file's change stamp when the page was last read
  std::vector<platform::Cell> under_bar_;  // what show_bar() painted over
  int bar_at_ = 0, bar_col_ = 0;
  Operand args_[5] = {kOmitted, kOmitted, kOmitted, kOmitted, kOmitted};
  int32_t saved_action_ = 0;
  int list_row_ = 0, list_col_ = 0;
  bool list_open_ = false;
  bool leave_ = false;
  int locator_length_ = 0;
};

}  // namespace tagset::app
