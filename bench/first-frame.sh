#!/usr/bin/env bash
# The start of the host program's window to its first frame with the example
# shown (bench_first_frame), on the display there is or else under a fresh
# Xvfb; then (with --idle) the CPU the open window takes over 10 s
# (bench_idle_cpu).
#   bench/first-frame.sh [BUILD_DIR] [--idle] [-- COMMAND ARGS...]
# Without a command it measures marlwick-host on the bundled timesheet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
if [[ $# -gt 0 && "$1" != "--idle" && "$1" != "--" ]]; then build=$1; shift; fi
idle=0
[[ "${1:-}" == "--idle" ]] && idle=1 && shift
[[ "${1:-}" == "--" ]] && shift
if [[ $# -eq 0 ]]; then
  set -- "$build/src/host/marlwick-host" "$root/examples/timesheet.csv" --comma --headers --size 900x320 \
    --fields "$root/examples/fields.txt" --employees "$root/examples/employees.txt" --match works
fi
if [[ -z "${DISPLAY:-}" ]]; then
  source "$root/tests/host/window/xvfb.sh"
  xvfb_require
  xvfb_start
fi
# Settings of the window's own, so a person's kept geometry or lists play no part.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"; declare -F xvfb_stop >/dev/null && xvfb_stop' EXIT
"$build/bench/bench_first_frame" --runs "${RUNS:-10}" -- "$@"
if ((idle)); then
  "$build/bench/bench_idle_cpu" --seconds "${SECONDS_IDLE:-10}" -- "$@"
fi
