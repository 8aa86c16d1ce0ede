// The command line of the data tool: subcommands, their options and help texts.
#include <unistd.h>

#include <charconv>
#include <climits>
#include <string_view>

#include "platform/escaped_text.h"
#include "schema/countries.h"
#include "tools/tagdata/commands.h"
#include "platform/version.h"
#include "tools/tagdata/encoding.h"

namespace tagset::tagdata {

namespace {

// A longer wait than a day is no wait with an end.
constexpr uint32_t kLongestLockWait = 86400;

constexpr std::string_view kUsage =
    "usage: tagdata export names|categories|returns [--order key|record] [-o FILE]\n"
    "       tagdata import names|categories|returns FILE [--skip-bad] [--strict]\n"
    "              [--create-categories] [--encoding cp1252|latin1|utf-8]\n"
    "              [--home-country COUNTRY] [--allow-duplicates]\n"
    "       tagdata check [FOLDER]\n"
    "       tagdata rebuild [FOLDER]\n"
    "       tagdata duplicates\n"
    "       tagdata merge KEEP DROP [--anyway]\n"
    "       tagdata -h | --help | --version\n"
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
    "                  end. The default. With a key file that is missing or damaged,\n"
    "                  or a data file cut short, record order instead (said so).\n"
    "  --order record  in record number order; needs no key file. A read-only folder\n"
    "                  is exported as it is.\n"
    "Columns: names: name,address,address1,city,state,zip,phone,cat1,...,cat6\n"
    "         categories: number,name   returns: name,address,address1,city,state,zip\n";

constexpr std::string_view kImportHelp =
    "usage: tagdata import names|categories|returns FILE [--skip-bad] [--strict]\n"
    "              [--create-categories] [--encoding cp1252|latin1|utf-8]\n"
    "              [--home-country COUNTRY] [--allow-duplicates]\n"
    "Adds every row of the CSV file or every card of the vCard file (versions 2.1, 3.0,\n"
    "4.0; told by its content, BEGIN:VCARD) FILE to the file in the current folder,\n"
    "through the same shared access as the program, so stations may go on working.\n"
    "A CSV file's first row names the columns: as export writes them, or as address\n"
    "books export contacts in English, German, French or Spanish (First Name, Nachname,\n"
    "Home Street, Rue (domicile), Address 1 - Formatted, Phone 1 - Value, Labels,\n"
    "Categories, ...); other columns are left out and listed, and one that looks like\n"
    "a part of the address no known column gives is refused, naming it.\n"
    "Fields are separated by commas, semicolons or tabs (as the header line shows).\n"
    "A UTF-16 file is read as such; others are UTF-8 unless --encoding says otherwise.\n"
    "A person from an address book comes in with a name and an address, or is listed\n"
    "and skipped. Letters the program's character set lacks are written in their\n"
    "closest form (Lukasz for Łukasz, Greek and Cyrillic romanised) and each record so\n"
    "changed is listed with its before and after; a state's name becomes its code; a\n"
    "country other than the home country goes on the last free address line; a phone\n"
    "that cannot be stored (abroad, letters, too long) is left out and listed.\n"
    "Every row is checked first: with any problem nothing is written and each problem\n"
    "is listed as FILE:LINE: column: message (exit code 1). Category names (vCard\n"
    "CATEGORIES, CSV Labels or Categories) are matched to the names in CATEGORY.DAT\n"
    "regardless of case.\n"
    "A person who is on file already (the same name at the same address, as tagdata\n"
    "duplicates compares them: \"Smith, John\" at 12 Elm Street is \"JOHN SMITH\" at 12\n"
    "Elm St), or in an earlier row, is not added again: the row is listed with the\n"
    "record or line it matches.\n"
    "  --skip-bad           import the good rows and list the others (exit code 1 if any).\n"
    "  --strict             refuse what would be changed or left out instead: a column\n"
    "                       that is not known, letters written plainer, a phone or state\n"
    "                       that cannot be stored.\n"
    "  --create-categories  add the category names that no category has, with the next\n"
    "                       free numbers (otherwise they are listed and left out).\n"
    "  --encoding NAME      the file is cp1252 (Windows-1252), latin1 (ISO 8859-1) or\n"
    "                       utf-8 (the default).\n"
    "  --home-country C     the country the list is for, by name or code (default: the\n"
    "                       locale's, US when it names none): addresses in it get no\n"
    "                       country line.\n"
    "  --allow-duplicates   add people who are on file already all the same (a row that\n"
    "                       is a record of the file exactly, an import run twice, is\n"
    "                       still added once).\n";

constexpr std::string_view kCheckHelp =
    "usage: tagdata check [FOLDER]\n"
    "Reads NAMES.DAT, RET_ADDR.DAT and CATEGORY.DAT with their key files in FOLDER\n"
    "(default: the current folder) without changing them, and reports every\n"
    "inconsistency: header counts, the deleted chain, live bounds, tree links and order,\n"
    "entry counts, and entries missing or extra compared with the live records; and\n"
    "of each journal (NAMES.JNL, ...) a change that waits, one lost to damage, writes\n"
    "outside the files, a journal of another data file or that this user cannot\n"
    "write, and journals set aside (NAMES.JNL.1, ...).\n"
    "Exit code 0 when sound, 1 with findings.\n";

constexpr std::string_view kRebuildHelp =
    "usage: tagdata rebuild [FOLDER]\n"
    "Rebuilds every key file of the three files in FOLDER (default: the current folder).\n"
    "A file that a station has open is left alone and reported: close the program there\n"
    "first. Duplicate key values are listed in the file's .BLD report (exit code 1).\n"
    "A data file that is damaged is put right first: its length is trusted over its\n"
    "header's counts, and whatever is cut off that may have been a record is written\n"
    "to NAMES.LOST (RET_ADDR.LOST, CATEGORY.LOST) as CSV, to import again.\n";

constexpr std::string_view kDuplicatesHelp =
    "usage: tagdata duplicates\n"
    "Lists the people in NAMES.DAT (in the current folder) who are on file more than\n"
    "once: names and addresses compared with letter case, punctuation and blanks left\n"
    "aside, \"Smith, John\" and \"John Smith\" taken as one, street words as the post\n"
    "office abbreviates them (Street and St, Apartment, Apt and #, North and N), ZIP\n"
    "codes by their first five digits (without a ZIP, the city and state).\n"
    "  exact     the same name at the same address\n"
    "  possible  close names at the same address: one letter apart (Jon, John), an\n"
    "            initial for a name (J. Smith), a middle initial on one side only\n"
    "Each group lists its records: number, name, address and categories. People\n"
    "without a street address are not compared. Stations may go on working meanwhile.\n"
    "Use tagdata merge to make two records of a group one.\n";

constexpr std::string_view kMergeHelp =
    "usage: tagdata merge KEEP DROP [--anyway]\n"
    "Makes two records of NAMES.DAT one (record numbers as tagdata duplicates lists\n"
    "them): record KEEP stays as it is and gets the categories of record DROP that it\n"
    "is not in, as far as six categories go (the ones left over are named); record\n"
    "DROP is deleted. Both happen in one change: after a crash or an interruption\n"
    "either both have or neither has.\n"
    "Two records that are not the same person (or possibly the same) by name and\n"
    "address are refused, so that a mistyped number deletes nobody else:\n"
    "  --anyway  merge them all the same.\n";

bool wants_help(const std::vector<std::string>& a) {
  for (const std::string& s : a)
    if (s == "--help" || s == "-h") return true;
  return false;
}

int usage(Io& io, std::string_view help, std::string_view problem) {
  io.err << "tagdata: " << platform::escaped(problem) << "\n" << help;
  return kExitUsage;
}

// Runs `command` with `folder` as the current folder.
int in_folder(Io& io, const std::string& folder, const std::function<int()>& command) {
  if (folder.empty()) return command();
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr || ::chdir(folder.c_str()) != 0) {
    io.err << "tagdata: cannot enter " << platform::escaped(folder) << "\n";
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

// A record number: digits only, from 1.
bool record_number(const std::string& text, int32_t* n) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *n = std::stoi(text);
  return *n > 0;
}

int merge_main(const std::vector<std::string>& a, Io& io) {
  std::vector<int32_t> records;
  bool anyway = false;
  for (const std::string& arg : a) {
    int32_t n = 0;
    if (arg == "--anyway") {
      anyway = true;
    } else if (record_number(arg, &n) && records.size() < 2) {
      records.push_back(n);
    } else {
      return usage(io, kMergeHelp, "unexpected argument " + arg);
    }
  }
  if (records.size() != 2) return usage(io, kMergeHelp, "which two records: KEEP and DROP?");
  if (records[0] == records[1]) return usage(io, kMergeHelp, "KEEP and DROP are one record");
  return merge_command(io, records[0], records[1], anyway);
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
    } else if (a[i] == "--allow-duplicates") {
      options.allow_duplicates = true;
    } else if (a[i] == "--encoding" && i + 1 < a.size()) {
      options.encoding = encoding_named(a[++i]);
      if (options.encoding.empty()) return usage(io, kImportHelp, "unknown encoding " + a[i]);
    } else if (a[i] == "--home-country" && i + 1 < a.size()) {
      options.home_country = schema::find_country(a[++i]);
      if (options.home_country.empty()) return usage(io, kImportHelp, "no country is named " + a[i]);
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
  if (sub == "--version") {
    io.out << "tagdata " << platform::program_version() << "\n";
    return 0;
  }
  struct Sub {
    std::string_view name, help;
  };
  for (const Sub& s : {Sub{"export", kExportHelp}, Sub{"import", kImportHelp}, Sub{"check", kCheckHelp},
                       Sub{"rebuild", kRebuildHelp}, Sub{"duplicates", kDuplicatesHelp}, Sub{"merge", kMergeHelp}}) {
    if (sub == s.name && wants_help(rest)) {
      io.out << s.help << kWaitHelp;
      return 0;
    }
  }
  if (sub == "export") return export_main(rest, io);
  if (sub == "import") return import_main(rest, io);
  if (sub == "merge") return merge_main(rest, io);
  if (sub == "duplicates") {
    if (!rest.empty()) return usage(io, kDuplicatesHelp, "unexpected argument " + rest[0]);
    return duplicates_command(io);
  }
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
