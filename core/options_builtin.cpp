// The built-in options block: what stays in force without OPTIONS.CTL.
#include <cstring>

#include "core/options.h"

namespace tagset {

namespace {

using namespace options_layout;

const char* const kAbbrs[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kMonthNames[12] = {"January", "February", "March",    "April",    "May",     "June",
                                     "July",    "August",   "September", "October", "Novenber", "December"};
const char* const kDeviceTexts[9] = {"General failure",      "Write to write protected disk",
                                     "Device not ready",     "CRC data error",
                                     "Sector not found",     "Printer off-line",
                                     "File allocation table", "Memory image corrupt",
                                     "Printer out of paper"};
const char* const kAnswerLines[4] = {"(A)bort  - End this program!", "(I)gnore - Error is not important",
                                     "(R)etry  - After correcting error", "(F)ail   - Return error to program"};

void put_text(OptionsBlock& b, size_t at, std::string_view text) { std::memcpy(b.data() + at, text.data(), text.size()); }

OptionsBlock make_builtin() {
  OptionsBlock b{};
  for (int c = 0; c < 256; ++c) b[kCollation + c] = static_cast<uint8_t>(c);
  put_text(b, kUpper, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  put_text(b, kLower, "abcdefghijklmnopqrstuvwxyz");
  for (int m = 0; m < 12; ++m) {
    put_text(b, kAbbr + m * kAbbrSize, kAbbrs[m]);
    put_text(b, kNames + m * kNameSize, kMonthNames[m]);
  }
  put_text(b, kAction, "Action:");
  put_text(b, kDuring, " during ");
  put_text(b, kRead, "read");
  put_text(b, kWrite, "write");
  put_text(b, kErrorOnDisk, "Error on disk ");
  put_text(b, kErrorOn, "Error on ");
  for (int i = 0; i < 9; ++i) put_text(b, kDeviceErrors + i * kDeviceErrorSize, kDeviceTexts[i]);
  for (int i = 0; i < 4; ++i) put_text(b, kAnswers + i * kAnswerSize, kAnswerLines[i]);
  put_text(b, kLetters, "ARIF");
  put_text(b, kNoHelp, "No help is available");
  put_text(b, kNoHelpFile, "Help file cannot be found");
  put_text(b, kNoHelpTopic, "No help for this topic can be found");
  put_text(b, kAm, "AM");
  put_text(b, kPm, "PM");
  return b;
}

}  // namespace

const OptionsBlock& builtin_options() {
  static const OptionsBlock block = make_builtin();
  return block;
}

}  // namespace tagset
