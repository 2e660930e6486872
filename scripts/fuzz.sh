#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) into build-fuzz/ and
# runs each in turn for SECONDS (default 600) over its seeds in fuzz/corpus/NAME, one process at a time
# and at low priority. New inputs that reach new code go to build-fuzz/corpus/NAME; a crash stops the
# script and leaves its input as build-fuzz/findings/NAME-crash-*. Names after SECONDS pick targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
# Every target fuzz/CMakeLists.txt declares, unless named.
((${#targets[@]})) || mapfile -t targets < <(sed -n 's/^melvorin_fuzz(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)

scripts/install-deps.sh

[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2 --target "${targets[@]/#/fuzz_}"

root=$PWD
for target in "${targets[@]}"; do
  corpus=$root/build-fuzz/corpus/$target
  findings=$root/build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "== $target: ${seconds}s, log in $findings/fuzz-0.log" >&2
  # With -jobs the one worker writes its log into the working folder.
  (cd "$findings" && nice -n 10 "$root/build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -workers=1 \
    -jobs=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$root/fuzz/corpus/$target")
  tail -n 12 "$findings/fuzz-0.log" >&2
  if ls "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* >/dev/null 2>&1; then
    echo "$target: finding in $findings" >&2
    exit 1
  fi
done
