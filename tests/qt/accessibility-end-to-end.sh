#!/usr/bin/env bash
# The widget read by a screen reader's means, end to end: under Xvfb, on a
# private D-Bus session with the AT-SPI bus, a program walks the table of a
# running application through pyatspi and its reading must equal the
# expected one; after a real click on line 1's check box it hears the
# check box turn off and reads the line as not checked. The widget's own
# events test runs there too, where Qt's bridge is active.
# Usage: accessibility-end-to-end.sh DRIVER QT-TESTS FIXTURE EXPECTED-WALK WORKDIR
# Exit 77 (skipped) when Xvfb, xdotool, dbus-run-session or pyatspi is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=$1 qt_tests=$2 fixture=$3 expected=$4 work=$5
python=/usr/bin/python3  # Debian's, which python3-pyatspi is installed for

if [[ -z "${MARLWICK_A11Y_SESSION:-}" ]]; then
  for tool in Xvfb xdotool dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/setup installs it)"; exit 77; }
  done
  [[ -x $python ]] && $python -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed (scripts/setup installs it)"; exit 77; }
  # A session bus of our own, ended with the run, and a runtime folder of our
  # own: the accessibility bus puts its socket there (or in the home folder's
  # cache), where two runs at once would otherwise meet on one bus.
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  MARLWICK_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi

source "$here/../host/window/xvfb.sh"
rm -rf "$work"
mkdir -p "$work"
xvfb_start
trap 'xvfb_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
# The accessibility bus, started as a screen reader's start would; Qt finds
# it and turns its bridge on (always, by the variable: no screen reader here
# asks for it).
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

fail() { echo "accessibility-end-to-end: $*" >&2; exit 1; }

echo "== the widget's events through an active bridge"
"$qt_tests" --gtest_filter='AccessibleTest.*' > "$work/events.log" 2>&1 || { cat "$work/events.log"; fail "the tests failed"; }
grep -q 'SKIPPED' "$work/events.log" && { cat "$work/events.log"; fail "a test was skipped with the bridge on"; }

echo "== the walk"
"$driver" "$fixture" > "$work/driver.log" 2>&1 &
driver_pid=$!
trap 'kill $driver_pid 2>/dev/null || true; xvfb_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
id=$(xvfb_wait_window "Marlwick accessible")
$python "$here/walk-accessible.py" qt_accessible_driver 10 > "$work/walk.txt"
diff -u "$expected" "$work/walk.txt" || fail "the walk read other than expected"

echo "== a click on line 1's check box, heard and read"
$python "$here/walk-accessible.py" --listen 5 > "$work/heard.txt" &
listener=$!
xvfb_until 5 grep -q listening "$work/heard.txt" || fail "the listener did not start"
xvfb_click "$id" 172 45
xvfb_until 5 grep -q 'Line 1: Smith, Mary = 0' "$work/heard.txt" ||
  { cat "$work/heard.txt"; fail "no check box turned off was heard"; }
kill $listener 2>/dev/null || true
$python "$here/walk-accessible.py" qt_accessible_driver 10 > "$work/walk-after.txt"
sed 's/^\(Line 1: .*\)\[check box, checked\]/\1[check box, not checked]/' "$expected" > "$work/expected-after.txt"
diff -u "$work/expected-after.txt" "$work/walk-after.txt" || fail "after the click the walk read other than expected"
echo "accessibility-end-to-end: walked $(($(wc -l < "$work/walk.txt") - 2)) lines, heard: $(cat "$work/heard.txt" | tail -n +2)"
