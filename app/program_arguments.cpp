#include "app/program_arguments.h"

#include <string>

#include "core/command_line.h"

namespace tagset::app {

namespace {

constexpr std::string_view kUsage =
    "usage: tagset [V=MINUTES] [B=Y|N] [S=Y|N] [C=Y|N]\n"
    "       tagset -h | --help | --version\n"
    "The mailing-label program, full screen in the terminal (at least 80 x 24). It keeps\n"
    "its data in the current folder and creates the files there when they are missing.\n"
    "\n"
    "Switches (letters in either case; /VB gives V and B without a value):\n"
    "  V=n        blank the screen after n idle minutes (0 never, at most 60; default 10)\n"
    "  B=N        no bell (B=Y: the bell, the default)\n"
    "  S=N        fatal-error messages do not wait for a key after each eight lines\n"
    "  C=Y        no Program Stop screen: Ctrl-C (Ctrl-Break) goes on at once\n"
    "  E, L, M, X and F are accepted and change nothing.\n"
    "  -h, --help  this text      --version  the version\n"
    "\n"
    "Environment (each TRL variable set wins over what PRINTER SETUP chose):\n"
    "  TRLPRN     where printing goes: a file or device path, or |command (a pipe);\n"
    "             unset: PRINTER.OUT (PRINTER.PDF) in $XDG_DATA_HOME/tagset/\n"
    "  TRLFORMAT  pdf, or raw (the default, but for a path ending in .pdf)\n"
    "  TRLSTOCK   the label stock of PDF output, as \"Avery 5160\", or a template .xml\n"
    "  TRLOFFSET  \"X Y\" moves PDF output on the page (units mm, in, pt)\n"
    "  TRLFONT    the font of PDF labels (default DejaVu Sans; mono: monospaced)\n"
    "  PAPERSIZE  the paper of the category list and the order form in PDF\n"
    "  CUPS_SERVER  the print server of the queues PRINTER SETUP lists (as for lp)\n"
    "  NO_COLOR   bold, underline and reverse instead of colours\n"
    "  TERM       the terminal's terminfo entry (unset, unknown or dumb: refused)\n"
    "  LC_ALL, LC_CTYPE, LANG   whether the terminal shows UTF-8\n"
    "  XDG_CONFIG_HOME  where PRINTER SETUP's choices are kept\n"
    "  XDG_STATE_HOME   where the next free label of each stock is kept\n"
    "  XDG_DATA_HOME    where PRINTER.OUT and PRINTER.PDF go without TRLPRN\n"
    "  PATH       also searched for TAGHELP.HLP and OPTIONS.CTL\n"
    "\n"
    "Files (in the current folder):\n"
    "  NAMES.DAT, CATEGORY.DAT, RET_ADDR.DAT   the data, with their key files\n"
    "             (NAMES.K01, ...) and journals (NAMES.JNL, ...)\n"
    "  TAGHELP.HLP  the help (also on the PATH, beside the program, ../share/tagset)\n"
    "  OPTIONS.CTL  national-language options (optional; also on the PATH)\n"
    "  TRELVON.DMP  the report of a fatal error\n"
    "Files of the user:\n"
    "  $XDG_CONFIG_HOME/tagset/printer.conf   PRINTER SETUP's choices\n"
    "             (by default ~/.config/tagset/printer.conf)\n"
    "\n"
    "Exit status: 0 an ordinary end, 1 not started in a terminal, 2 a wrong command\n"
    "line, 3 ended by Abort at a printer or disk error, 128+N ended by signal N,\n"
    "255 a fatal error or too many arguments.\n";

}  // namespace

std::string_view usage_text() { return kUsage; }

StartRequest read_start_request(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.empty() || a[0] != '-') continue;
    if (a == "-h" || a == "--help") return {Start::kHelp, ""};
    if (a == "--version") return {Start::kVersion, ""};
    return {Start::kWrong, "unknown option " + std::string(a)};
  }
  const CommandLine line = parse_command_line(command_tail(argc, argv));
  if (line.too_many) return {};
  std::string problem = wrong_switch(line);
  if (!problem.empty()) return {Start::kWrong, std::move(problem)};
  return {};
}

}  // namespace tagset::app
