#!/usr/bin/env bash
# The host program on the bundled timesheet, in a real window under Xvfb, as
# a person uses it: line 10's check box cleared, the Site column's field list
# opened, scrolled and "Cost Centre" picked, line 13's employee list opened
# and "Tom Brown" picked, then Ctrl+S to import and Ctrl+Q to quit. The file
# written must be the expected import, and the X server's pixels of the
# grid's area must equal the picture the same presses give headless.
#
#   host-end-to-end.sh HOST CAPTURE SOURCE_DIR WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

host=$1 capture=$2 source=$3 work=$4
xvfb_require
rm -rf "$work" && mkdir -p "$work"
# The window's settings are this run's own.
export XDG_CONFIG_HOME="$work/config"
expected="$here/fixtures/timesheet-import.csv"
# The grid's font stored, so the window draws it as headless does whatever
# font Qt gives the widget. Each run writes the form back at its end (the
# headless one without the font, its own ambient one), so each gets it anew.
form() { printf 'Font {\n  Name = "DejaVu Sans"\n  Size = 8\n}\n' >"$work/form.txt"; }
form
common=("$source/examples/timesheet.csv" --comma --headers --size 900x420 --form "$work/form.txt"
        --fields "$source/examples/fields.txt" --employees "$source/examples/employees.txt"
        --match works --amounts "Hours,Rate,Gross")
# Control pixels: line 10's check box; the Site mapping box, its list's
# down arrow, the item below the selection; line 13's employee cell, the
# list's second employee (its third item, after "(no employee)").
presses=("172 217" "760 27" "820 119" "760 121" "100 274" "90 299")

{
  # As the window has them: column drags, the keyboard's current cell, the
  # employee list's details and the line numbers fitted.
  echo "allowcolumnresize true"
  echo "keyboardnavigation true"
  echo "employeelistdetails true"
  echo "fitlinenumbers true"
  echo "screenshot \"$work/loaded.png\""
  for p in "${presses[@]}"; do echo "click $p"; done
  echo "import \"$work/headless.csv\""
  echo "screenshot \"$work/headless.png\""
} >"$work/presses.script"
env -u DISPLAY "$host" "${common[@]}" --headless --script "$work/presses.script" 2>"$work/headless.log"
diff -u "$expected" "$work/headless.csv"

xvfb_start
form
"$host" "${common[@]}" --out "$work/window.csv" 2>"$work/window.log" &
host_pid=$!
id=$(xvfb_wait_window "Marlwick - timesheet.csv")
# Where the grid lies among the window's menus and bars: the picture as
# loaded, found in the window's pixels (so a window that shows nothing fails here).
place() { "$capture" "$id" "$work/loaded-x11.png" --locate "$work/loaded.png" >"$work/place" 2>"$work/place.log"; }
if ! xvfb_until 5 place; then
  cat "$work/place.log" >&2
  exit 1
fi
read -r left top <"$work/place"
for p in "${presses[@]}"; do
  read -r x y <<<"$p"
  xdotool mousemove --sync --window "$id" $((left + x)) $((top + y)) click 1
done
xdotool mousemove --sync 1270 1010
# The grid's area after the presses, at the same place.
matches() {
  "$capture" "$id" "$work/window-x11.png" --locate "$work/headless.png" >"$work/after" 2>"$work/compare.log" &&
    [[ "$(cat "$work/after")" == "$left $top" ]]
}
if ! xvfb_until 5 matches; then
  cat "$work/compare.log" "$work/after" >&2
  exit 1
fi
xvfb_key "$id" ctrl+s
if ! xvfb_until 10 test -f "$work/window.csv"; then
  echo "Ctrl+S wrote no import" >&2
  cat "$work/window.log" >&2
  exit 1
fi
# Imported: Ctrl+Q asks nothing.
xvfb_quit "$id" "$host_pid"
diff -u "$expected" "$work/window.csv"
test -s "$work/window.csv.mappings"
echo "host end to end: the window's import is the expected one and its grid's pixels match the headless run"
