// The options block: the national-language tables and texts (collating sequence,
// case alphabets, month names, dialog and help texts), built in or loaded whole
// from OPTIONS.CTL. Texts are NUL-terminated inside fixed-size fields.
//
//   offset size       contents (built-in)
//      0   256        collating sequence, one weight per character code (identity)
//    256    51        upper-case alphabet "ABC...Z"
//    307    51        lower-case alphabet "abc...z"
//    358   12 x 4     "JAN" .. "DEC"
//    406   12 x 13    "January" .. "December" ("Novenber")
//    562     8        "Action:"
//    570    13        " during "
//    583    11        "read"
//    594    11        "write"
//    605    26        "Error on disk "
//    631    41        "Error on "
//    672    9 x 50    device-error texts, "General failure" .. "Printer out of paper"
//   1122    4 x 36    answer lines: Abort, Ignore, Retry, Fail
//   1266     4        answer letters "ARIF" (no terminator)
//   1270    21        "No help is available"
//   1291    26        "Help file cannot be found"
//   1317    36        "No help for this topic can be found"
//   1353     3        "AM"
//   1356     3        "PM"
//
// OPTIONS.CTL: 86 A7 00 00 (u16 A786h, u16 0), then the 1359-byte block.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/picture.h"

namespace tagset {

inline constexpr size_t kOptionsSize = 1359;
using OptionsBlock = std::array<uint8_t, kOptionsSize>;

// Field offsets and sizes of the block (the table above).
namespace options_layout {
inline constexpr size_t kCollation = 0, kUpper = 256, kLower = 307, kAlphabetSize = 51;
inline constexpr size_t kAbbr = 358, kAbbrSize = 4, kNames = 406, kNameSize = 13;
inline constexpr size_t kAction = 562, kDuring = 570, kRead = 583, kWrite = 594, kErrorOnDisk = 605, kErrorOn = 631;
inline constexpr size_t kDeviceErrors = 672, kDeviceErrorSize = 50;
inline constexpr size_t kAnswers = 1122, kAnswerSize = 36, kLetters = 1266;
inline constexpr size_t kNoHelp = 1270, kNoHelpFile = 1291, kNoHelpTopic = 1317, kAm = 1353, kPm = 1356;
}  // namespace options_layout

const OptionsBlock& builtin_options();

// Reads `path` as an options file into `block`: true only for the right header
// followed by at least 1359 bytes (more are ignored); `block` is untouched otherwise.
bool read_options_file(const std::string& path, OptionsBlock& block);

// Looks for OPTIONS.CTL in the current folder, then in each PATH directory, and
// loads the first one found. With a loaded block, string comparison goes through
// its collating sequence and pictures use its month names.
void load_options();
// Makes the active runtime's block (built in or loaded) the one values use.
void apply_options();

// The texts of the active runtime's block.
std::string options_text(size_t offset, size_t size);
std::string month_abbreviation(int month);  // 1..12
std::string month_name(int month);          // 1..12
std::string action_text();
std::string during_text();
std::string read_text();
std::string write_text();
std::string error_on_disk_text();
std::string error_on_text();
// The nine device-error texts by slot: 0 "General failure", 1 "Write to write
// protected disk", 2 "Device not ready", 3 "CRC data error", 4 "Sector not found",
// 5 "Printer off-line", 6 "File allocation table", 7 "Memory image corrupt",
// 8 "Printer out of paper".
std::string device_error_slot(int slot);
// The text for a critical error's device error number (0..12); `printer`: PRN.
std::string device_error_text(int error, bool printer);
enum class Answer { kAbort = 0, kIgnore = 1, kRetry = 2, kFail = 3 };
std::string answer_line(Answer answer);
char answer_letter(Answer answer);
std::string no_help_text();
std::string no_help_file_text();
std::string no_help_topic_text();
std::string am_text();
std::string pm_text();
// Month names and AM/PM of the block, for pictures.
const Months& options_months();

}  // namespace tagset
