#!/usr/bin/env bash
# Compares BUILD of the NAMES key with the sqlite3 tool's CREATE INDEX on the same
# rows, on this machine. Usage: bench/sqlite_compare.sh [records] [build folder]
set -euo pipefail
records=${1:-1000000}
build=${2:-build}
bench="$(cd "$build" && pwd)/bench/tagset_bench"
dir=/tmp/tagset_bench_sqlite
command -v sqlite3 >/dev/null || { echo "sqlite3 is not on this machine: no comparison"; exit 0; }
rm -rf "$dir" && mkdir -p "$dir"
"$bench" --csv "$records" "$dir/names.csv"
cat > "$dir/load.sql" <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
CREATE TABLE names(rec INTEGER PRIMARY KEY, name TEXT);
.mode csv
.import $dir/names.csv names
SQL
sqlite3 "$dir/names.db" < "$dir/load.sql"
echo "sqlite3 CREATE INDEX on $records rows:"
/usr/bin/time -f "  %e s elapsed, %M KiB peak" sqlite3 "$dir/names.db" \
  "PRAGMA synchronous=OFF; CREATE INDEX name_key ON names(name COLLATE NOCASE, rec);"
echo "tagset BUILD on $records records:"
"$bench" "$records" "$dir/tagset" | grep -E "operation|BUILD"
