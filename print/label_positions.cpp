#include "print/label_positions.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/folders.h"
#include "platform/lock_file.h"
#include "platform/user_folders.h"
#include "platform/whole_file.h"
#include "print/file_replace.h"

namespace tagset::print {

namespace {

// A line a stock, so far more than all the stocks there are: anything larger is not
// this file.
constexpr size_t kMostBytes = 1 << 20;

std::map<std::string, int> read_all(const std::string& path) {
  std::map<std::string, int> out;
  std::string text;
  if (platform::read_whole_file(path, &text, kMostBytes, platform::Links::kRefuse) != platform::WholeFile::kRead)
    return out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    char* stop = nullptr;
    const long cell = std::strtol(line.c_str(), &stop, 10);
    if (stop != line.c_str() + tab || cell < 1 || cell > 100000) continue;
    out[line.substr(tab + 1)] = static_cast<int>(cell);
  }
  return out;
}

}  // namespace

std::string LabelPositions::default_path() {
  const std::string folder = platform::user_state_folder();
  return folder.empty() ? "" : folder + "/label-positions";
}

int LabelPositions::next_cell(const std::string& stock, int labels_per_sheet) const {
  if (path_.empty()) return 1;
  const auto all = read_all(path_);
  const auto it = all.find(stock);
  if (it == all.end() || it->second > labels_per_sheet) return 1;
  return it->second;
}

bool LabelPositions::remember(const std::string& stock, int next_cell) {
  if (path_.empty() || stock.empty() || stock.find('\n') != std::string::npos) return false;
  if (!platform::make_private_folders_for(path_)) return false;
  // So that two of the user's programs ending label jobs at once do not each write the
  // file as they read it, the later dropping what the earlier remembered.
  const platform::LockFile lock(path_ + ".lock");
  auto all = read_all(path_);
  all[stock] = next_cell;
  std::ostringstream out;
  for (const auto& [name, cell] : all) out << cell << '\t' << name << '\n';
  std::string error;
  return replace_file(path_, out.str(), &error, ReplaceTarget::kOwnFile);
}

}  // namespace tagset::print
