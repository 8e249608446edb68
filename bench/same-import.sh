#!/usr/bin/env bash
# Whether two builds write the same import: bench_import's CSV, JSON and
# SQLite outputs of the same timesheet from each build, compared byte for
# byte (the database by its .dump). For a change meant to make the import
# faster and nothing else.
#   bench/same-import.sh OLD_BUILD_DIR [NEW_BUILD_DIR] [LINES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: bench/same-import.sh OLD_BUILD_DIR [NEW_BUILD_DIR] [LINES]}
new=${2:-$root/build/default}
lines=${3:-1000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for side in old new; do
  build=${!side}
  mkdir -p "$dir/$side"
  # The timesheet and employees are made once and shared.
  [[ -e "$dir/timesheet9-$lines.csv" ]] || MARLWICK_BENCH_DIR=$dir "$build/bench/bench_import" "$lines" > /dev/null
  for format in csv json sqlite; do
    rm -f "$dir/out.$format"
    MARLWICK_BENCH_DIR=$dir "$build/bench/bench_import" --one "$format" "$lines" > /dev/null
    mv "$dir/out.$format" "$dir/$side/"
  done
  sqlite3 "$dir/$side/out.sqlite" .dump > "$dir/$side/sqlite.dump"
done
status=0
for file in out.csv out.json sqlite.dump; do
  if cmp -s "$dir/old/$file" "$dir/new/$file"; then echo "same: $file"; else echo "DIFFERENT: $file"; status=1; fi
done
exit $status
