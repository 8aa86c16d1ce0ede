// The subcommands of the data tool. Each returns the process exit code: 0 done,
// 1 problems found or reported, 2 a usage error, 255 a fatal error or a lock another
// process held past --wait, 128 + n stopped by signal n (130 SIGINT, 143 SIGTERM).
// Export, import and rebuild work on the files of the current folder.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/import_file.h"
#include "tools/tagdata/session.h"

namespace tagset::tagdata {

inline constexpr int kExitUsage = 2;
// Imports and rebuilds of this many rows or records report their progress on standard error.
inline constexpr size_t kProgressFrom = 1000;

// Writes the live records of one file as CSV to `out_path` ("" or "-": io.out), in key
// order (records the key leaves out or does not reach follow at the end) or in record
// order. A symbolic link is followed, a device or FIFO written in place, a regular
// file replaced only by a complete export.
int export_command(Io& io, Which which, bool key_order, const std::string& out_path);

// Checks every row of the CSV or vCard file at `path`, then adds them all (or, with
// `options.skip_bad`, the good ones) through SHARE and ADD, in one transaction: a crash
// or an interruption leaves all of them in the file or none. Rows that are records of
// the file already, as they stand, are not added again.
int import_command(Io& io, Which which, const std::string& path, const ImportOptions& options);

// Lists the groups of people in NAMES that the rule of the same person takes for one
// (exact: the same; possible: close names at one address), each record with its
// number, name, address and categories; in memory bounded for any size of file.
int duplicates_command(Io& io);

// Makes two people one: record `keep` gets the categories of both (its own first, as
// many as fit) and record `drop` is deleted, in one transaction. Unless `anyway`, only
// two people the rule takes for one (or possibly one) are merged.
int merge_command(Io& io, int32_t keep, int32_t drop, bool anyway);

// BUILD of every key file of the three files.
int rebuild_command(Io& io);

// Reads the three data files of `folder` and their key files and reports every
// inconsistency; changes nothing.
int check_command(Io& io, const std::string& folder);

// The whole tool: `args` without the program name.
int tagdata_main(const std::vector<std::string>& args, Io& io);

}  // namespace tagset::tagdata
