#include "bench/sqlite_side.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/people.h"

namespace tagset::bench {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

[[noreturn]] void fail(sqlite3* db, const char* what) {
  std::fprintf(stderr, "sqlite: %s: %s\n", what, db ? sqlite3_errmsg(db) : "cannot open");
  std::exit(1);
}

sqlite3* open_db(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) fail(db, "open");
  return db;
}

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) fail(db, sql);
  return st;
}

void bind_person(sqlite3_stmt* st, uint32_t n, const Person& p) {
  sqlite3_bind_int64(st, 1, n);
  const std::string* texts[] = {&p.name, &p.address, &p.address1, &p.city, &p.state, &p.zip};
  for (int i = 0; i < 6; ++i) sqlite3_bind_text(st, 2 + i, texts[i]->c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 8, p.phone);
  for (int i = 0; i < 6; ++i) sqlite3_bind_int(st, 9 + i, p.cats[i]);
}

const char* kInsert = "INSERT INTO names VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

}  // namespace

void sqlite_load(const std::string& path, uint32_t records) {
  std::remove(path.c_str());
  sqlite3* db = open_db(path);
  exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
  exec(db,
       "CREATE TABLE names(rec INTEGER PRIMARY KEY, name TEXT, address TEXT, address1 TEXT, city TEXT, state TEXT, "
       "zip TEXT, phone INTEGER, cat1 INTEGER, cat2 INTEGER, cat3 INTEGER, cat4 INTEGER, cat5 INTEGER, cat6 INTEGER)");
  exec(db, "BEGIN");
  sqlite3_stmt* st = prepare(db, kInsert);
  for (uint32_t n = 1; n <= records; ++n) {
    bind_person(st, n, person(n));
    if (sqlite3_step(st) != SQLITE_DONE) fail(db, "insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(db, "COMMIT");
  sqlite3_close(db);
}

double sqlite_create_index(const std::string& path) {
  sqlite3* db = open_db(path);
  exec(db, "DROP INDEX IF EXISTS name_key");
  const auto t0 = Clock::now();
  exec(db, "CREATE INDEX name_key ON names(name COLLATE NOCASE)");
  const double secs = since(t0);
  sqlite3_close(db);
  return secs;
}

double sqlite_scan(const std::string& path, int category, uint64_t* rows) {
  sqlite3* db = open_db(path);
  const auto t0 = Clock::now();
  sqlite3_stmt* st = prepare(db,
                             "SELECT name, address, address1, city, state, zip FROM names INDEXED BY name_key "
                             "WHERE ?1 IN (cat1, cat2, cat3, cat4, cat5, cat6) ORDER BY name COLLATE NOCASE");
  sqlite3_bind_int(st, 1, category);
  uint64_t count = 0, bytes = 0;
  int rc = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++count;
    for (int i = 0; i < 6; ++i) bytes += static_cast<uint64_t>(sqlite3_column_bytes(st, i));
  }
  if (rc != SQLITE_DONE) fail(db, "scan");
  sqlite3_finalize(st);
  const double secs = since(t0);
  sqlite3_close(db);
  if (count > 0 && bytes == 0) fail(db, "scan read no columns");
  *rows = count;
  return secs;
}

SqliteInserts::SqliteInserts(const std::string& path) : db_(open_db(path)) {
  exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  st_ = prepare(db_, kInsert);
}

SqliteInserts::~SqliteInserts() {
  sqlite3_finalize(st_);
  sqlite3_close(db_);
}

double SqliteInserts::insert(uint32_t first, uint32_t count) {
  const auto t0 = Clock::now();
  for (uint32_t n = first; n < first + count; ++n) {
    bind_person(st_, n, person(n));
    if (sqlite3_step(st_) != SQLITE_DONE) fail(db_, "insert");
    sqlite3_reset(st_);
  }
  return since(t0);
}

}  // namespace tagset::bench
