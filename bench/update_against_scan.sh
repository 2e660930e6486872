#!/usr/bin/env bash
# Whole melvorin-cli processes, one after the other: a scan of TREE, then the update of an unchanged list
# of it, RUNS times; prints each one's times in milliseconds, their medians and the update's share of
# the scan. With "cold" (root only) the page cache is dropped before every run.
# The trees are those of bench/scan_bench.cpp (run it once to make them).
# Usage: bench/update_against_scan.sh [TREE] [RUNS] [warm|cold]
set -euo pipefail
cli="$(cd "$(dirname "$0")/.." && pwd)/build/bin/melvorin-cli"
tree="${1:-/tmp/melvorin-bench-tree}"
runs="${2:-5}"
cache="${3:-warm}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

settle() { if [ "$cache" = cold ]; then sync; echo 3 >/proc/sys/vm/drop_caches; fi; }
milliseconds() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $((($(date +%s%N) - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

"$cli" scan "$tree" -o "$work/old.mlv" >/dev/null 2>&1
scans=()
updates=()
for ((i = 0; i < runs; ++i)); do
  settle
  scans+=("$(milliseconds "$cli" scan "$tree" -o "$work/scanned.mlv")")
  settle
  updates+=("$(milliseconds "$cli" update "$work/old.mlv" -o "$work/updated.mlv")")
done
cmp -s "$work/old.mlv" "$work/updated.mlv" || echo "the update changed the list" >&2
scan=$(median "${scans[@]}")
update=$(median "${updates[@]}")
echo "scan (ms): ${scans[*]}, median $scan"
echo "update (ms): ${updates[*]}, median $update"
echo "update / scan: $(awk -v u="$update" -v s="$scan" 'BEGIN { printf "%.2f", u / s }')"
