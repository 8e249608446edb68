#!/usr/bin/env bash
# The start of a windowed program to its first frame (bench_first_frame), on
# the display there is or else under a fresh Xvfb.
#   bench/first-frame.sh [BUILD_DIR] [-- COMMAND ARGS...]
# Without a command it measures the window driver on the bundled example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
[[ $# -gt 0 ]] && shift
[[ "${1:-}" == "--" ]] && shift
if [[ $# -eq 0 ]]; then
  set -- "$build/tests/host/window/window_driver" "$root/examples/timesheet.csv" --comma --headers --size 800x600
fi
if [[ -z "${DISPLAY:-}" ]]; then
  source "$root/tests/host/window/xvfb.sh"
  xvfb_require
  xvfb_start
fi
"$build/bench/bench_first_frame" --runs "${RUNS:-10}" -- "$@"
