#include "core/options.h"

#include <cstring>
#include <vector>

#include "core/plain_files.h"
#include "core/runtime.h"
#include "core/value.h"
#include "platform/search_path.h"
#include "platform/dos_error.h"

namespace tagset {

namespace {

using namespace options_layout;

// The month names of the active block, kept where pictures can point at them.
struct OptionsMonths {
  Months months;
};

}  // namespace

bool read_options_file(const std::string& path, OptionsBlock& block) {
  std::vector<uint8_t> bytes;
  if (!read_file_start(path, 4 + kOptionsSize, bytes)) return false;
  if (bytes.size() < 4 + kOptionsSize) return false;
  if (bytes[0] != 0x86 || bytes[1] != 0xA7 || bytes[2] != 0 || bytes[3] != 0) return false;
  std::memcpy(block.data(), bytes.data() + 4, kOptionsSize);
  return true;
}

void load_options() {
  Runtime& r = rt();
  std::vector<std::string> places{"OPTIONS.CTL"};
  for (std::string& place : platform::on_search_path("OPTIONS.CTL")) places.push_back(std::move(place));
  for (const auto& place : places) {
    std::vector<uint8_t> probe;
    if (!read_file_start(place, 0, probe)) continue;  // not there: try the next place
    // The first file found decides, whether it holds a good block or not.
    OptionsBlock block;
    if (read_options_file(place, block)) {
      r.options = block;
      r.options_loaded = true;
    }
    break;
  }
  apply_options();
}

void apply_options() {
  Runtime& r = rt();
  set_collation(r.options_loaded ? r.options.data() : nullptr);
  Months& m = r.layer<OptionsMonths>().months;
  m.abbr[0] = m.full[0] = "";
  for (int i = 1; i <= 12; ++i) {
    m.abbr[i] = month_abbreviation(i);
    m.full[i] = month_name(i);
  }
  m.am = am_text();
  m.pm = pm_text();
  set_months(&m);
  r.options_applied = true;
}

std::string options_text(size_t offset, size_t size) {
  const uint8_t* p = has_runtime() ? rt().options.data() : builtin_options().data();
  const char* s = reinterpret_cast<const char*>(p + offset);
  return std::string(s, strnlen(s, size));
}

std::string month_abbreviation(int month) {
  return month >= 1 && month <= 12 ? options_text(kAbbr + (month - 1) * kAbbrSize, kAbbrSize) : std::string();
}
std::string month_name(int month) {
  return month >= 1 && month <= 12 ? options_text(kNames + (month - 1) * kNameSize, kNameSize) : std::string();
}
std::string action_text() { return options_text(kAction, 8); }
std::string during_text() { return options_text(kDuring, 13); }
std::string read_text() { return options_text(kRead, 11); }
std::string write_text() { return options_text(kWrite, 11); }
std::string error_on_disk_text() { return options_text(kErrorOnDisk, 26); }
std::string error_on_text() { return options_text(kErrorOn, 41); }
std::string device_error_slot(int slot) {
  return slot >= 0 && slot < 9 ? options_text(kDeviceErrors + slot * kDeviceErrorSize, kDeviceErrorSize)
                               : std::string();
}
std::string device_error_text(int error, bool printer) {
  enum Slot { kGeneralFailure = 0, kWriteProtect = 1, kNotReady = 2, kCrc = 3, kSector = 4, kOffLine = 5, kPaper = 8 };
  namespace dos = platform::dos;
  switch (error) {
    case dos::kDeviceWriteProtect: return device_error_slot(kWriteProtect);
    case dos::kDeviceNotReady: return device_error_slot(printer ? kOffLine : kNotReady);
    case dos::kDeviceCrcError: return device_error_slot(kCrc);
    case dos::kDeviceSectorNotFound: return device_error_slot(kSector);
    case dos::kDeviceOutOfPaper: return device_error_slot(kPaper);
    default: return device_error_slot(printer ? kOffLine : kGeneralFailure);
  }
}
std::string answer_line(Answer answer) {
  return options_text(kAnswers + static_cast<size_t>(answer) * kAnswerSize, kAnswerSize);
}
char answer_letter(Answer answer) {
  // The letters are stored "ARIF": Abort, Retry, Ignore, Fail.
  static constexpr size_t kLetterSlot[4] = {0, 2, 1, 3};  // by Answer
  const uint8_t* p = has_runtime() ? rt().options.data() : builtin_options().data();
  return static_cast<char>(p[kLetters + kLetterSlot[static_cast<size_t>(answer)]]);
}
std::string no_help_text() { return options_text(kNoHelp, 21); }
std::string no_help_file_text() { return options_text(kNoHelpFile, 26); }
std::string no_help_topic_text() { return options_text(kNoHelpTopic, 36); }
std::string am_text() { return options_text(kAm, 3); }
std::string pm_text() { return options_text(kPm, 3); }
const Months& options_months() { return rt().layer<OptionsMonths>().months; }

}  // namespace tagset
