#!/usr/bin/env bash
# Builds the desktop program (and nothing else) and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh run
exec build/bin/melvorin "$@"
