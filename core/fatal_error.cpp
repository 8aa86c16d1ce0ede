// fatal_error: the one way out for what the program cannot go on from. It shows
// the report in the Program Halt window, appends it and the machine report to
// TRELVON.DMP, and ends the program with exit code 255.
//
// Report:          "%s %s %s %s\r\n%s\r\nERROR CODE:%d %s\r\nDOS ERROR :%d %s\r\n"
//                  "TRELVON", version, date "%2u/%02u/%02u" (month, day, the year's last two
//                  digits: 2027 shows as 27, never 127),
//                  time "%2d:%02d %s", statement text (or the file's full name),
//                  code and message, DOS error and its text
// Machine report:  COMPUTER, OPER. SYS., CONV MEM, RAM VM, DISK VM, ALL,
//                  OPEN FILES with one "%3d: %02X %4.4s %c%c%c %-.78s" line per
//                  file (fourth character "|", trailing blanks removed),
//                  "-------------------"; every line ends in CR LF.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/open_files.h"
#include "core/plain_files.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "format/blanks.h"
#include "format/error_table.h"

namespace tagset {

namespace {

constexpr const char* kProduct = "TRELVON";
constexpr const char* kVersion = "Version 2.1 Release 2105";
constexpr const char* kDumpName = "TRELVON.DMP";

template <class... A>
std::string format(const char* f, A... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, f, args...);
  return buf;
}

std::string message_for(uint16_t code) {
  if (code == kErrCustomMessage) return rt().custom_message;
  if (code <= kErrRunTimeHalt) return std::string(error_message(code));
  return "** INTERNAL ERROR **";
}

// The DOS error shown beside the code, from the last DOS error.
std::pair<unsigned, std::string> dos_part(uint16_t code) {
  const Runtime& r = rt();
  const unsigned d = r.last_dos_error;
  namespace dos = platform::dos;
  if (d == dos::kAccessDenied && r.dos_version >= 0x0300 && r.extended_error == dos::kSharingViolation)
    return {dos::kSharingViolation, "SHARING VIOLATION"};
  if (d == code) return {0, ""};
  if (d <= kErrNoMoreFiles) return {d, std::string(error_message(static_cast<uint16_t>(d)))};
  if (d == dos::kDiskFull) return {d, "INSUFFICIENT DISK SPACE"};
  return {d, "UNKNOWN DOS ERROR"};
}

std::string report_text(std::string_view statement_text, uint16_t code, int handle) {
  Runtime& r = rt();
  platform::DateTime now{};
  if (r.platform().clock != nullptr) now = r.platform().clock->now();
  const std::string date = format("%2u/%02u/%02u", unsigned(now.month), unsigned(now.day), unsigned(now.year % 100));
  const int hour = now.hour > 12 ? now.hour - 12 : now.hour;
  const std::string time = format("%2d:%02d %s", hour, now.minute, now.hour >= 12 ? "PM" : "AM");
  std::string subject(statement_text);
  if (const OpenFile* f = find_open_file(handle)) subject = f->path;
  const auto [dos, dos_text] = dos_part(code);
  return format("%s %s %s %s\r\n", kProduct, kVersion, date.c_str(), time.c_str()) + subject + "\r\n" +
         format("ERROR CODE:%d ", int(code)) + message_for(code) + "\r\n" +
         format("DOS ERROR :%d %s\r\n", int(dos), dos_text.c_str());
}

// Memory as the machine has it: physical and available bytes.
std::pair<unsigned long, unsigned long> memory_counts() {
  const long page = sysconf(_SC_PAGESIZE);
  const long total = sysconf(_SC_PHYS_PAGES);
  const long avail = sysconf(_SC_AVPHYS_PAGES);
  if (page <= 0 || total <= 0) return {0, 0};
  return {static_cast<unsigned long>(total) * page, static_cast<unsigned long>(avail > 0 ? avail : 0) * page};
}

std::string machine_report() {
  const Runtime& r = rt();
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  line(format("COMPUTER  :%s 80%u %s", "PC-AT", 386u, "8087"));
  line(format("OPER. SYS.:%u.%u", unsigned(r.dos_version >> 8), unsigned(r.dos_version & 0xFF)));
  const auto [conv, conv_free] = memory_counts();
  line(format("CONV MEM  :%7lu %7lu", conv, conv_free));
  line(format("RAM VM    :%7lu %7lu", 0ul, 0ul));
  line(format("DISK VM   :%7lu %7lu", 0ul, 0ul));
  line(format("ALL       :%7lu %7lu", conv, conv_free));
  const auto& files = open_file_table();
  if (!files.empty()) line("OPEN FILES:");
  int n = 0;
  for (const auto& f : files) {
    const std::string flags = open_file_flags(f);
    std::string s = format("%3d: %02X %4.4s %c%c%c %-.78s", ++n, unsigned(f.handle), f.kind.c_str(), flags[0], flags[1],
                           flags[2], f.path.c_str());
    s[3] = '|';
    s = trim_trailing_blanks(s);
    line(s);
  }
  line("-------------------");
  return out;
}

}  // namespace

void fatal_error(std::string_view statement_text, uint16_t code, int handle) {
  Runtime& r = rt();
  // A fault while the report is made or shown is not reported again.
  if (r.in_fatal_error) end_program(kExitFailure);
  r.in_fatal_error = true;
  r.unwind_contexts();
  const std::string text = report_text(statement_text, code, handle);
  // No other station waits for this one's locks while the window waits for a key.
  r.release_before_waiting(true);
  // The window's own way out (input gone while it waits) still leaves the dump written.
  auto shown = [](const std::function<void()>& step) {
    try {
      step();
    } catch (const ProgramEnd&) {
    }
  };
  if (r.ui.halt_message) shown([&] { r.ui.halt_message(text); });
  // What the user can do about it, as a message of its own after the report.
  const std::string advice = r.fatal_advice.empty() ? "" : r.fatal_advice + "\r\n";
  r.fatal_advice.clear();
  if (!advice.empty() && r.ui.halt_message) shown([&] { r.ui.halt_message(advice); });
  const std::string dump = r.dump_directory + kDumpName;
  append_to_file(dump, text);
  if (!advice.empty()) append_to_file(dump, advice);
  append_to_file(dump, machine_report());
  r.error = kErrRunTimeHalt;
  // (Unless the program already ended while the window was up: the screen is gone then.)
  if (r.ui.halt_final_wait && !r.exit_steps_done()) shown([&] { r.ui.halt_final_wait(); });
  end_program(kExitFailure);
}

}  // namespace tagset
