#!/usr/bin/env bash
# An import in the window stopped before it is done: by Escape, which keeps
# the window open, and by SIGINT and SIGTERM, which end the program with 130
# and 143. Each time the old output is left byte for byte, no other file
# appears beside it, and standard error (as the status bar) says so. Then a
# signal at the commit, before it and once it has begun.
#
#   import-cancel-end-to-end.sh HOST WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

host=$1 work=$2
xvfb_require
rm -rf "$work" && mkdir -p "$work/out"
# Large enough that the import runs for many batches after Ctrl+S.
awk 'BEGIN { print "Works No,Employee Name,PPS No,Hours,Rate,Gross,Site";
             for (i = 0; i < 400000; ++i) printf "W%d,Name %d,%07dT,37.5,18.40,690.00,Cork\n", i, i, i }' \
  >"$work/big.csv"
printf 'Works No\nEmployee Name\nPPS No\nHours\nRate\nGross\nSite\n' >"$work/fields.txt"
printf 'old output\n' >"$work/out/import.csv"
printf 'old mappings\n' >"$work/out/import.csv.mappings"
export XDG_CONFIG_HOME="$work/config"

xvfb_start
left_alone() {
  [[ "$(cat "$work/out/import.csv")" == "old output" && "$(cat "$work/out/import.csv.mappings")" == "old mappings" ]] ||
    { echo "$1: the old output was changed" >&2; return 1; }
  [[ "$(ls -A "$work/out" | tr '\n' ' ')" == "import.csv import.csv.mappings " ]] ||
    { echo "$1: files beside the output: $(ls -A "$work/out")" >&2; return 1; }
}

for how in Escape INT TERM; do
  log="$work/$how.log"
  "$host" "$work/big.csv" --comma --headers --fields "$work/fields.txt" \
    --out "$work/out/import.csv" --if-exists replace 2>"$log" &
  pid=$!
  id=$(xvfb_wait_window "Marlwick - big.csv")
  if [[ $how == Escape ]]; then
    # Escape queued behind Ctrl+S reaches the window while the import runs.
    xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+s Escape
    if ! xvfb_until 20 grep -q "import cancelled after" "$log"; then
      echo "Escape: the import was not cancelled" >&2
      cat "$log" >&2
      exit 1
    fi
    grep -q "import cancelled after .* left as it was" "$log" || { cat "$log" >&2; exit 1; }
    left_alone Escape
    # The window goes on: a second Ctrl+S imports the whole file.
    xvfb_key "$id" ctrl+s
    xvfb_until 30 grep -q "imported 400000 records" "$log" || { cat "$log" >&2; exit 1; }
    xvfb_quit "$id" "$pid"
    printf 'old output\n' >"$work/out/import.csv"
    printf 'old mappings\n' >"$work/out/import.csv.mappings"
  else
    xvfb_key "$id" ctrl+s
    xvfb_until 20 grep -q "^marlwick-host: importing 400000 records" "$log" || { cat "$log" >&2; exit 1; }
    kill -"$how" "$pid"
    status=0
    wait "$pid" || status=$?
    expected=$([[ $how == INT ]] && echo 130 || echo 143)
    [[ $status == "$expected" ]] || { echo "SIG$how: exit $status, not $expected" >&2; cat "$log" >&2; exit 1; }
    [[ $(grep -c "import cancelled after" "$log") == 1 ]] || { echo "SIG$how: no one line" >&2; cat "$log" >&2; exit 1; }
    left_alone "SIG$how"
  fi
done

# SIGTERM at the commit itself, raised by the host's own hook: just before
# it, it still cancels (143, the old output left); once the commit has
# begun, it is too late: the import is done and the window stays open.
for moment in before during; do
  printf 'old output\n' >"$work/out/import.csv"
  printf 'old mappings\n' >"$work/out/import.csv.mappings"
  log="$work/commit-$moment.log"
  MARLWICK_RAISE_AT_COMMIT=$moment:TERM "$host" "$work/big.csv" --comma --headers --fields "$work/fields.txt" \
    --out "$work/out/import.csv" --if-exists replace 2>"$log" &
  pid=$!
  id=$(xvfb_wait_window "Marlwick - big.csv")
  xvfb_key "$id" ctrl+s
  if [[ $moment == before ]]; then
    if ! timeout 30 tail --pid="$pid" -f /dev/null; then
      echo "SIGTERM before the commit: the program did not end" >&2
      kill "$pid"
      cat "$log" >&2
      exit 1
    fi
    status=0
    wait "$pid" || status=$?
    [[ $status == 143 ]] || { echo "SIGTERM before the commit: exit $status, not 143" >&2; cat "$log" >&2; exit 1; }
    grep -q "import cancelled after 400000 of 400000 records" "$log" || { cat "$log" >&2; exit 1; }
    left_alone "SIGTERM before the commit"
  else
    xvfb_until 30 grep -q "imported 400000 records" "$log" || { cat "$log" >&2; exit 1; }
    grep -q "MARLWICK_RAISE_AT_COMMIT: SIGTERM during the commit" "$log" || { cat "$log" >&2; exit 1; }
    xvfb_quit "$id" "$pid"
    [[ "$(head -c 5 "$work/out/import.csv")" == "Line," ]] || { echo "SIGTERM during the commit: no import" >&2; exit 1; }
  fi
done
echo "import cancel end to end: Escape, SIGINT and SIGTERM each left the old output and nothing else;" \
  "SIGTERM at the commit cancels just before it and not once it has begun"
