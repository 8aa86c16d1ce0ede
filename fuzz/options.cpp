// Fuzz harness: the options file (OPTIONS.CTL) and everything that uses its texts.
//
// Input: the whole options file. It is loaded as at start-up; then the critical-error
// dialog is shown for a disk, the printer, another device and a bad allocation table,
// answered with the letters its own lines show; the help messages are shown; dates
// and times are formatted with its month names and AM/PM marks and read back; and its
// texts are compared through its collating sequence. Checked beside the sanitizers:
//   - the file is taken exactly when it has the header and at least a whole block,
//     and then the block is its bytes;
//   - each window gives the display back as it found it;
//   - a formatted date or time is exactly as wide as its picture;
//   - comparison through the collating sequence is antisymmetric.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/options.h"
#include "core/program_end.h"
#include "core/value.h"
#include "format/picture.h"
#include "format/picture_builder.h"
#include "fuzz/require.h"
#include "fuzz/screen_runtime.h"
#include "platform/key_codes.h"
#include "screen/display.h"
#include "screen/help.h"

namespace {

using namespace tagset;

// False when the dialog ended the program (Abort, or no letter of its lines answered it).
bool dialog(fuzz::ScreenRuntime& r, const CriticalError& e) {
  platform::MemTerminal& term = r.fresh_terminal();
  term.push_key('?');
  for (Answer a : {Answer::kFail, Answer::kIgnore, Answer::kRetry}) {
    const std::string line = answer_line(a);
    if (line.size() > 1) term.push_key(static_cast<uint8_t>(line[1]));
  }
  const std::vector<platform::Cell> before = fuzz::ScreenRuntime::cells();
  try {
    r.runtime.ui.critical_error(e);
  } catch (const ProgramEnd&) {
    return false;
  }
  FUZZ_REQUIRE(fuzz::ScreenRuntime::cells() == before);
  return true;
}

Ref text_ref(std::string& s) {
  Ref v;
  v.type = Type::kString;
  v.data = reinterpret_cast<uint8_t*>(s.data());
  v.size = static_cast<uint16_t>(s.size());
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScreenRuntime r;
  r.files.put("OPTIONS.CTL", std::string(reinterpret_cast<const char*>(data), size));
  load_options();
  const bool good = size >= 4 + kOptionsSize && data[0] == 0x86 && data[1] == 0xA7 && data[2] == 0 && data[3] == 0;
  FUZZ_REQUIRE(r.runtime.options_loaded == good);
  if (good) FUZZ_REQUIRE(std::memcmp(r.runtime.options.data(), data + 4, kOptionsSize) == 0);
  screen::install_screen_hooks();  // the help messages of the block just loaded

  screen::write_text("UNDER THE DIALOG", 10, 20, -1, 0x1E);
  screen::fill_area(14, 1, 4, 80, 0xB0, 0x2A);
  CriticalError disk{.error = 2, .is_disk = true, .drive = 'A', .writing = true};
  CriticalError printer{.error = 9, .device_name = "PRN     "};
  CriticalError device{.error = 12, .device_name = "AUX     "};
  CriticalError fat{.error = 7, .is_disk = true, .bad_fat = true};
  for (const CriticalError& e : {disk, printer, device, fat})
    if (!dialog(r, e)) return 0;

  platform::MemTerminal& term = r.fresh_terminal();
  term.push_keys({platform::keys::kEnter, platform::keys::kEsc});
  const std::vector<platform::Cell> before = fuzz::ScreenRuntime::cells();
  screen::show_help("NOHELP");  // there is no help file: "No help is available"
  FUZZ_REQUIRE(fuzz::ScreenRuntime::cells() == before);

  const Months& months = options_months();
  const std::vector<PictureBytes> pictures = {date_picture(3), date_picture(4), date_picture(4, 0, ' '),
                                              date_picture(7, 0, '-'), date_picture(8), time_picture(3)};
  // The first of each month of 1990, and times before and after noon.
  const char* values[] = {"69035", "69066", "69094", "69125", "69155", "69186", "69216",
                          "69247", "69278", "69308", "69339", "69369", "1",     "4710001"};
  for (const PictureBytes& pic : pictures)
    for (const char* v : values) {
      const std::string shown = format_value(v, pic.data(), months);
      FUZZ_REQUIRE(static_cast<int>(shown.size()) == picture_width(pic.data()));
      unformat_value(shown, pic.data(), months);
    }

  std::vector<std::string> texts;
  for (int m = 1; m <= 12; ++m) texts.push_back(month_name(m)), texts.push_back(month_abbreviation(m));
  texts.push_back(am_text());
  texts.push_back(pm_text());
  texts.push_back(std::string(data, data + std::min<size_t>(size, 40)));
  for (std::string& a : texts)
    for (std::string& b : texts) FUZZ_REQUIRE(compare(text_ref(a), text_ref(b)) == -compare(text_ref(b), text_ref(a)));
  return 0;
}
