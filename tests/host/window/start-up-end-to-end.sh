#!/usr/bin/env bash
# The window always opens. A --form file that is no form storage, and an
# employee list kept from the last run that is no employee list any more,
# each get a message box naming the file; then the window opens on the
# file. At exit the form file is left as it was, and the list is forgotten.
#
#   start-up-end-to-end.sh HOST SOURCE_DIR WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

host=$1 source=$2 work=$3
xvfb_require xwininfo
rm -rf "$work" && mkdir -p "$work/config/marlwick"
export XDG_CONFIG_HOME="$work/config"
printf 'not form storage\n' >"$work/form.txt"
printf 'G1,Mary Smith,W7,1234567T\n' >"$work/employees.txt"
printf '[lists]\nemployees=%s\n' "$work/employees.txt" >"$work/config/marlwick/marlwick-host.conf"

xvfb_start
"$host" "$source/examples/timesheet.csv" --comma --headers --form "$work/form.txt" 2>"$work/window.log" &
pid=$!
# Each box in turn, a top-level window of its own found by its title.
box_id() { xwininfo -root -tree | grep -m 1 '"Start-up": ' | awk '{print $1}'; }
for expected in "Start-up: --form $work/form.txt: not a form store, left as it is (line 1: not form storage)" \
                "Start-up: the employee list kept from the last run cannot be used, and is forgotten: $work/employees.txt: line 1 holds no tab"; do
  if ! xvfb_until 10 grep -qF "marlwick-host: $expected" "$work/window.log"; then
    echo "not said: $expected" >&2
    cat "$work/window.log" >&2
    exit 1
  fi
  xvfb_until 10 bash -c "xwininfo -root -tree | grep -q '\"Start-up\": '" ||
    { echo "no message box for: $expected" >&2; exit 1; }
  box=$(box_id)
  xdotool windowfocus --sync "$((box))" key Return
  xvfb_until 5 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" ||
    { echo "the box did not close: $expected" >&2; exit 1; }
done
id=$(xvfb_wait_window "Marlwick - timesheet.csv")
xvfb_quit "$id" "$pid"
[[ "$(cat "$work/form.txt")" == "not form storage" ]] || { echo "the form file was written over" >&2; exit 1; }
if grep -q '^employees=' "$work/config/marlwick/marlwick-host.conf"; then
  echo "the employee list is still remembered" >&2
  cat "$work/config/marlwick/marlwick-host.conf" >&2
  exit 1
fi
echo "start-up end to end: two boxes, the window opened, the form left as it was and the list forgotten"
