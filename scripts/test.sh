#!/usr/bin/env bash
# Builds and runs the whole test suite. CTEST_PARALLEL_LEVEL sets the number of tests run at once
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh test
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure
