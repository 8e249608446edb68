#!/usr/bin/env bash
# The control's first load beside two data-frame readers' read calls, on the
# same files in the same run (bench_load --first-load with the peers).
#   bench/peers/compare.sh [BUILD_DIR] [-- BENCH_LOAD_OPTIONS...]
# e.g. bench/peers/compare.sh -- --wait 10 100 1024
# The peers' npm packages are installed here, on first use, into
# MARLWICK_PEERS_DIR (build/peers unless set, which git ignores), never by
# scripts/setup. Files are made in MARLWICK_BENCH_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/default
if [[ $# -gt 0 && "$1" != "--" ]]; then build=$1; shift; fi
if [[ "${1:-}" == "--" ]]; then shift; fi
peers=${MARLWICK_PEERS_DIR:-$root/build/peers}
packages=(nodejs-polars@0.26.1 nodejs-polars-linux-x64-gnu@0.26.1 @duckdb/node-api@2.0.0-r.1)
if [[ ! -f "$peers/.installed" || "$(cat "$peers/.installed")" != "${packages[*]}" ]]; then
  mkdir -p "$peers"
  npm install --prefix "$peers" --no-audit --no-fund --no-save "${packages[@]}" >&2
  echo "${packages[*]}" > "$peers/.installed"
fi
export MARLWICK_PEERS_DIR=$peers
read=$root/bench/peers/read.mjs
exec "$build/bench/bench_load" --first-load \
  --peer "polars read call=node '$read' polars" \
  --peer "duckdb read call=node '$read' duckdb" "$@"
