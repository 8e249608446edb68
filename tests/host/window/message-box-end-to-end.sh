#!/usr/bin/env bash
# A message the window shows in a box: a failed import into a folder whose
# name is longer than the screen is wide. The box must fit the screen (its
# lines wrapped) and the message must also be on standard error.
#
#   message-box-end-to-end.sh HOST CAPTURE SOURCE_DIR WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

host=$1 capture=$2 source=$3 work=$4
xvfb_require xwininfo
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME="$work/config"
long="$work/$(printf 'a-folder-that-is-not-there-%02d/' $(seq 1 12))o.csv"

xvfb_start
"$host" "$source/examples/timesheet.csv" --comma --headers --fields "$source/examples/fields.txt" \
  --out "$long" 2>"$work/window.log" &
pid=$!
id=$(xvfb_wait_window "Marlwick")
xvfb_key "$id" ctrl+s
# The box is a top-level window of its own, found in the window tree by its
# title: its id and its width.
box_line() { xwininfo -root -tree | grep -m 1 '"Import": '; }
if ! xvfb_until 10 box_line >/dev/null; then
  echo "no message box appeared" >&2
  cat "$work/window.log" >&2
  exit 1
fi
line=$(box_line)
box=$(awk '{print $1}' <<<"$line")
width=$(grep -oE '[0-9]+x[0-9]+\+' <<<"$line" | head -n 1 | cut -dx -f1)
"$capture" "$((box))" "$work/box.png" || true
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
if ((width > screen_width)); then
  echo "the message box is $width pixels wide on a screen of $screen_width" >&2
  exit 1
fi
grep -qF "marlwick-host: Import: import failed, nothing written: $long: folder" "$work/window.log"
xdotool windowfocus --sync "$((box))" key Return
if ! xvfb_until 5 bash -c "! xwininfo -root -tree | grep -q '\"Import\": '"; then
  echo "the message box did not close" >&2
  exit 1
fi
xvfb_quit "$id" "$pid"
echo "message box end to end: ${width} of ${screen_width} pixels, and on standard error"
