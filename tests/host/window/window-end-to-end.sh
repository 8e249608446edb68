#!/usr/bin/env bash
# A control in a real window under Xvfb, worked with a person's input: check
# box of line 0 cleared, the field list of column 1 opened and "Employee
# Name" picked, line 1's employee list opened and "Tom Brown" picked, the
# wheel turned one notch over the grid, the window made smaller, then every
# line unchecked with Ctrl+Shift+A. The same presses given headless make the expectation: the X
# server's pixels must equal that picture, and the state the window's run
# writes at its end must equal the headless one and say what the clicks did.
#
#   window-end-to-end.sh DRIVER CAPTURE FIXTURE WORKDIR [ZOOM]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

driver=$1 capture=$2 fixture=$3 work=$4 zoom=${5:-1}
xvfb_require
rm -rf "$work" && mkdir -p "$work"

# Control pixels: line 0's check box, column 1's mapping box, the list's
# second item, line 1's employee cell, that list's second item; then a wheel
# notch toward the person over the cells.
presses=("175 50" "300 30" "310 57" "100 65" "90 77")
wheel_at="400 200"
size="500 300"
replay=""
for p in "${presses[@]}"; do replay+="${p/ /,} "; done
replay+="wheel:${wheel_at/ /,} size:${size/ /,} selectnone"
"$driver" "$fixture" --replay "$replay" --state "$work/headless.state" --snapshot "$work/headless.png"
grep -qx "checked 0 0" "$work/headless.state"
grep -qx "mapping 1 Employee Name" "$work/headless.state"
grep -qx "employee 1 Tom Brown" "$work/headless.state"
if grep -q "^checked [0-9]* 1$" "$work/headless.state"; then
  echo "a line is still checked after select none" >&2
  exit 1
fi

xvfb_start
# The window's own choice of renderer, as a person gets it.
"$driver" "$fixture" --zoom "$zoom" \
  --state "$work/window.state" --snapshot "$work/window.png" 2>"$work/driver.log" &
driver_pid=$!
id=$(xvfb_wait_window "Marlwick window driver")
# The focus given to the window outright: without a window manager it would
# follow the pointer, and the pointer leaves the window before the capture.
xdotool windowfocus --sync "$id"

# First the picture as loaded, so a window that shows nothing fails here.
"$driver" "$fixture" --replay "" --snapshot "$work/loaded.png"
matches() { "$capture" "$id" "$work/$1-x11.png" --compare "$work/$2" --zoom "$zoom" 2>"$work/$1-compare.log"; }
if ! xvfb_until 5 matches loaded loaded.png; then
  cat "$work/loaded-compare.log" >&2
  exit 1
fi

for p in "${presses[@]}"; do
  read -r x y <<<"$p"
  xvfb_click "$id" "$x" "$y" "$zoom"
done
read -r x y <<<"$wheel_at"
xvfb_wheel_down "$id" "$x" "$y" "$zoom"
read -r w h <<<"$size"
xdotool windowsize --sync "$id" $((w * zoom)) $((h * zoom))
xvfb_key "$id" ctrl+shift+a
# Off the window, so no pointer lies over what is captured.
xdotool mousemove --sync 1270 1010
if ! xvfb_until 5 matches after headless.png; then
  cat "$work/after-compare.log" >&2
  exit 1
fi

xvfb_quit "$id" "$driver_pid"
diff -u "$work/headless.state" "$work/window.state"
cmp "$work/headless.png" "$work/window.png"
echo "window end to end at zoom $zoom: the X server's pixels and the state match the headless run"
