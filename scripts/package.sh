#!/usr/bin/env bash
# Builds everything and makes the Debian package build/melvorin_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
cpack -G DEB
