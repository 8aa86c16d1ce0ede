// The command line of the data tool: subcommands, their options and help texts.
#include <unistd.h>

#include <charconv>
#include <climits>
#include <string_view>

#include "tools/tagdata/commands.h"
#include "tools/tagdata/encoding.h"

namespace tagset::tagdata {

namespace {

// A longer wait than a day is no wait with an end.
constexpr uint32_t kLongestLockWait = 86400;

constexpr std::string_view kUsage =
    "usage: tagdata export names|categories|returns [--order key|record] [-o FILE]\n"
    "       tagdata import names|categories|returns FILE [--skip-bad] [--strict]\n"
    "              [--create-categories] [--encoding cp1252|latin1|utf-8]\n"
    "       tagdata check [FOLDER]\n"
    "       tagdata rebuild [FOLDER]\n"
    "Each subcommand explains itself with --help, and takes --wait SECONDS.\n";

constexpr std::string_view kWaitHelp =
    "  --wait SECONDS       how long to wait for a lock that another station or process\n"
    "                       holds before giving up (exit code 255); default 30, 0 not at\n"
    "                       all. Ctrl-C or SIGTERM stops the tool within a second, the\n"
    "                       files as they were before its change (exit code 130, 143).\n";

constexpr std::string_view kExportHelp =
    "usage: tagdata export names|categories|returns [--order key|record] [-o FILE]\n"
    "Writes the live records of NAMES.DAT, CATEGORY.DAT or RET_ADDR.DAT in the current\n"
    "folder as CSV (UTF-8, header row) to standard output (-o - or no -o) or FILE.\n"
    "FILE may be a symbolic link (its target is written), a device or a FIFO (written\n"
    "in place); a regular file is replaced only when the export is complete.\n"
    "  --order key     in key order (names by name, categories by number); records the\n"
    "                  key leaves out (a blank name) or does not reach follow at the\n"
    "                  end. The default.\n"
    "  --order record  in record number order.\n"
    "Columns: names: name,address,address1,city,state,zip,phone,cat1,...,cat6\n"
    "         categories: number,name   returns: name,address,address1,city,state,zip\n";

constexpr std::string_view kImportHelp =
    "usage: tagdata import names|categories|returns FILE [--skip-bad] [--strict]\n"
    "              [--create-categories] [--encoding cp1252|latin1|utf-8]\n"
    "Adds every row of the CSV file or every card of the vCard file (.vcf: versions\n"
    "2.1, 3.0, 4.0) FILE to the file in the current folder, through the same shared\n"
    "access as the program, so stations may go on working meanwhile.\n"
    "A CSV file's first row names the columns: as export writes them, or as address\n"
    "books export contacts (First Name, Last Name, Home Street, Address 1 - City,\n"
    "Phone 1 - Value, Labels, Categories, ...); other columns are left out and listed.\n"
    "Fields are separated by commas, semicolons or tabs (as the header line shows).\n"
    "A UTF-16 file (with its byte order mark) is read as such; others are UTF-8.\n"
    "Every row is checked first: with any problem nothing is written and each problem\n"
    "is listed as FILE:LINE: column: message (exit code 1). Cards without an address\n"
    "are listed and skipped. Category names (vCard CATEGORIES, CSV Labels or\n"
    "Categories) are matched to the names in CATEGORY.DAT regardless of case.\n"
    "  --skip-bad           import the good rows and list the others (exit code 1 if any).\n"
    "  --strict             refuse a CSV file with a column that is not known.\n"
    "  --create-categories  add the category names that no category has, with the next\n"
    "                       free numbers (otherwise they are listed and left out).\n"
    "  --encoding NAME      the file is cp1252 (Windows-1252), latin1 (ISO 8859-1) or\n"
    "                       utf-8 (the default).\n";

constexpr std::string_view kCheckHelp =
    "usage: tagdata check [FOLDER]\n"
    "Reads NAMES.DAT, RET_ADDR.DAT and CATEGORY.DAT with their key files in FOLDER\n"
    "(default: the current folder) without changing them, and reports every\n"
    "inconsistency: header counts, the deleted chain, live bounds, tree links and order,\n"
    "entry counts, and entries missing or extra compared with the live records.\n"
    "Exit code 0 when sound, 1 with findings.\n";

constexpr std::string_view kRebuildHelp =
    "usage: tagdata rebuild [FOLDER]\n"
    "Rebuilds every key file of the three files in FOLDER (default: the current folder).\n"
    "A file that a station has open is left alone and reported: close the program there\n"
    "first. Duplicate key values are listed in the file's .BLD report (exit code 1).\n";

bool wants_help(const std::vector<std::string>& a) {
  for (const std::string& s : a)
    if (s == "--help" || s == "-h") return true;
  return false;
}

int usage(Io& io, std::string_view help, std::string_view problem) {
  io.err << "tagdata: " << problem << "\n" << help;
  return kExitUsage;
}

// Runs `command` with `folder` as the current folder.
int in_folder(Io& io, const std::string& folder, const std::function<int()>& command) {
  if (folder.empty()) return command();
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr || ::chdir(folder.c_str()) != 0) {
    io.err << "tagdata: cannot enter " << folder << "\n";
    return 1;
  }
  const int rc = command();
  if (::chdir(here) != 0) io.err << "tagdata: cannot return to " << here << "\n";
  return rc;
}

int export_main(const std::vector<std::string>& a, Io& io) {
  Which which;
  if (a.empty() || !parse_which(a[0], &which))
    return usage(io, kExportHelp, "which file: names, categories or returns?");
  bool key_order = true;
  std::string out;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--order" && i + 1 < a.size() && (a[i + 1] == "key" || a[i + 1] == "record")) {
      key_order = a[++i] == "key";
    } else if (a[i] == "-o" && i + 1 < a.size()) {
      out = a[++i];
    } else {
      return usage(io, kExportHelp, "unknown option " + a[i]);
    }
  }
  return export_command(io, which, key_order, out);
}

int import_main(const std::vector<std::string>& a, Io& io) {
  Which which;
  if (a.empty() || !parse_which(a[0], &which))
    return usage(io, kImportHelp, "which file: names, categories or returns?");
  ImportOptions options;
  std::string path;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--skip-bad") {
      options.skip_bad = true;
    } else if (a[i] == "--strict") {
      options.strict = true;
    } else if (a[i] == "--create-categories") {
      options.create_categories = true;
    } else if (a[i] == "--encoding" && i + 1 < a.size()) {
      options.encoding = encoding_named(a[++i]);
      if (options.encoding.empty()) return usage(io, kImportHelp, "unknown encoding " + a[i]);
    } else if (path.empty() && a[i].substr(0, 1) != "-") {
      path = a[i];
    } else {
      return usage(io, kImportHelp, "unexpected argument " + a[i]);
    }
  }
  if (path.empty()) return usage(io, kImportHelp, "which CSV or vCard file?");
  return import_command(io, which, path, options);
}

}  // namespace

// Takes --wait SECONDS out of `args` into io.lock_wait; false (reported) when SECONDS
// is not a number of seconds.
bool take_wait(std::vector<std::string>& args, Io& io) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--wait") continue;
    const std::string value = i + 1 < args.size() ? args[i + 1] : "";
    uint32_t seconds = 0;
    const char* end = value.data() + value.size();
    const auto [at, ec] = std::from_chars(value.data(), end, seconds);
    if (value.empty() || ec != std::errc() || at != end || seconds > kLongestLockWait) {
      io.err << "tagdata: --wait needs a number of seconds (0 to " << kLongestLockWait << ")\n" << kUsage;
      return false;
    }
    io.lock_wait = seconds;
    args.erase(args.begin() + static_cast<ptrdiff_t>(i), args.begin() + static_cast<ptrdiff_t>(i) + 2);
    --i;
  }
  return true;
}

int tagdata_main(const std::vector<std::string>& all_args, Io& io) {
  std::vector<std::string> args = all_args;
  if (!take_wait(args, io)) return kExitUsage;
  if (args.empty()) return usage(io, kUsage, "which subcommand?");
  const std::string& sub = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (sub == "--help" || sub == "-h" || sub == "help") {
    io.out << kUsage;
    return 0;
  }
  struct Sub {
    std::string_view name, help;
  };
  for (const Sub& s : {Sub{"export", kExportHelp}, Sub{"import", kImportHelp}, Sub{"check", kCheckHelp},
                       Sub{"rebuild", kRebuildHelp}}) {
    if (sub == s.name && wants_help(rest)) {
      io.out << s.help << kWaitHelp;
      return 0;
    }
  }
  if (sub == "export") return export_main(rest, io);
  if (sub == "import") return import_main(rest, io);
  if (sub == "check" || sub == "rebuild") {
    const std::string_view help = sub == "check" ? kCheckHelp : kRebuildHelp;
    if (rest.size() > 1 || (!rest.empty() && rest[0].substr(0, 1) == "-"))
      return usage(io, help, "unexpected argument " + rest.back());
    const std::string folder = rest.empty() ? "" : rest[0];
    if (sub == "check") return check_command(io, folder.empty() ? "." : folder);
    return in_folder(io, folder, [&] { return rebuild_command(io); });
  }
  return usage(io, kUsage, "unknown subcommand " + sub);
}

}  // namespace tagset::tagdata
