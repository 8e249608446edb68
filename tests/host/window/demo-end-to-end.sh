#!/usr/bin/env bash
# scripts/demo in every order a person runs it: headless, then in a window
# with Ctrl+S, then in a window again. Each import must succeed (the message
# on standard error, no message box waiting), in a copy of the demo's files
# so the source tree is left alone.
#
#   demo-end-to-end.sh HOST SOURCE_DIR WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

host=$1 source=$2 work=$3
xvfb_require
rm -rf "$work" && mkdir -p "$work/scripts"
cp "$source/scripts/demo" "$work/scripts/"
cp -r "$source/examples" "$work/examples"
export MARLWICK_HOST=$(realpath "$host")
# The window's settings are this run's own.
export XDG_CONFIG_HOME="$work/config"

env -u DISPLAY -u WAYLAND_DISPLAY "$work/scripts/demo" >"$work/headless.log" 2>&1
test -s "$work/build/demo/timesheet.sqlite"

xvfb_start
for run in 1 2; do
  log="$work/window-$run.log"
  "$work/scripts/demo" >"$log" 2>&1 &
  pid=$!
  id=$(xvfb_wait_window "Marlwick")
  xvfb_key "$id" ctrl+s
  if ! xvfb_until 10 grep -q "imported 13 records into build/demo/window.sqlite" "$log"; then
    echo "window run $run: Ctrl+S did not import" >&2
    cat "$log" >&2
    exit 1
  fi
  xvfb_quit "$id" "$pid"
  if grep -q "failed" "$log"; then
    cat "$log" >&2
    exit 1
  fi
done
echo "demo end to end: headless, then twice in a window, every import written"
