// Where the next label job starts on each stock: the cell after the last label this
// user printed on it, so that consecutive small jobs use a sheet up. Kept in
// $XDG_STATE_HOME/tagset/label-positions (default ~/.local/state/tagset/), one line
// per stock: the cell number, a tab, the stock's name. A missing or unreadable file
// proposes cell 1, as does one that is not a plain file of a sane size (a link, a
// FIFO, a device: never opened); the file is written whole (temporary file and rename)
// and only where it is a plain file or nothing, never through a link, under a lock
// (label-positions.lock beside it) held from reading it to renaming the new one.
#pragma once
#include <string>

namespace tagset::print {

class LabelPositions {
 public:
  explicit LabelPositions(std::string path) : path_(std::move(path)) {}
  // The file for this user; empty when the user has no state folder.
  static std::string default_path();

  const std::string& path() const { return path_; }
  // From 1; 1 when nothing is known or the cell is not below `labels_per_sheet` + 1.
  int next_cell(const std::string& stock, int labels_per_sheet) const;
  // False when the file cannot be written (the proposal is then only lost).
  bool remember(const std::string& stock, int next_cell);

 private:
  std::string path_;
};

}  // namespace tagset::print
