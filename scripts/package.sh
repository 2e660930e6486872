#!/usr/bin/env bash
# Builds the Debian packages build-package/melvorin-cli_VERSION_ARCH.deb and
# build-package/melvorin_VERSION_ARCH.deb in a build folder of their own, with the compiler and linker
# flags of Debian's packages (dpkg-buildflags, all hardening on). CMAKE_BUILD_PARALLEL_LEVEL sets the
# number of jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake does not read CPPFLAGS; the fortify level is among them. The stack clash protection is what
# newer dpkg-buildflags add by default, and hardening-check looks for it.
export CXXFLAGS="$CXXFLAGS $CPPFLAGS -fstack-clash-protection"
[ -f build-package/CMakeCache.txt ] ||
  cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None -DMELVORIN_BUILD_TESTS=OFF -DMELVORIN_BUILD_BENCH=OFF >/dev/null
cmake --build build-package
cd build-package
cpack -G DEB
