// The same work done by SQLite on the same people, for the ratios: the engine a
// user would otherwise reach for, run with its usual settings.
#pragma once
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tagset::bench {

// A database `path` with a names table of people 1..records (record number as rowid)
// and no index.
void sqlite_load(const std::string& path, uint32_t records);
// CREATE INDEX on the name, case-insensitive (ties in rowid order, as the key keeps
// them); an index from an earlier run is dropped first. Seconds.
double sqlite_create_index(const std::string& path);
// The label walk's query: every person of `category`, in index order, with the
// columns a label needs read. Seconds; the number of rows in *rows.
double sqlite_scan(const std::string& path, int category, uint64_t* rows);
// Autocommit inserts into an indexed table, in WAL mode with synchronous=FULL, on a
// connection that stays open between batches.
class SqliteInserts {
 public:
  explicit SqliteInserts(const std::string& path);
  ~SqliteInserts();
  // Inserts people first..first+count-1; seconds taken.
  double insert(uint32_t first, uint32_t count);

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace tagset::bench
