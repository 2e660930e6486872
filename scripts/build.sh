#!/usr/bin/env bash
# Configures build/ (once) and builds what a step needs: `scripts/build.sh run` the desktop program,
# `scripts/build.sh test` everything (the suite and the benchmarks). CMAKE_BUILD_PARALLEL_LEVEL sets
# the number of jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:?usage: scripts/build.sh run|test}
scripts/install-deps.sh "$step"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
enabled() { grep -q "^$1:BOOL=ON" build/CMakeCache.txt 2>/dev/null; }
case $step in
  run)
    # A first configuration for the program alone needs none of the test packages.
    [ -f build/CMakeCache.txt ] ||
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELVORIN_BUILD_TESTS=OFF -DMELVORIN_BUILD_BENCH=OFF >/dev/null
    cmake --build build --target melvorin
    ;;
  test)
    if ! enabled MELVORIN_BUILD_TESTS || ! enabled MELVORIN_BUILD_BENCH; then
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELVORIN_BUILD_TESTS=ON -DMELVORIN_BUILD_BENCH=ON >/dev/null
    fi
    cmake --build build
    ;;
  *)
    echo "usage: scripts/build.sh run|test" >&2
    exit 2
    ;;
esac
