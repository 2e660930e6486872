#!/usr/bin/env bash
# Time from starting the program to its main window being viewable, under Xvfb, with a fresh
# settings folder: prints the runs in milliseconds and their median.
# Needs xvfb-run and xwininfo (Debian: xvfb, x11-utils). Usage: bench/start_to_window.sh [RUNS]
set -euo pipefail
program="$(cd "$(dirname "$0")/.." && pwd)/build/bin/melvorin"
runs="${1:-7}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
times=()
for ((i = 0; i < runs; ++i)); do
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" 2>/dev/null &
  pid=$!
  until xwininfo -name Melvorin 2>/dev/null | grep -q IsViewable; do :; done
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs (ms): ${times[*]}"
echo "median (ms): ${sorted[$((runs / 2))]}"
