#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the fuzz build need; does nothing
# when all are present.
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang-format git
  qt6-base-dev qt6-translations-l10n libgl-dev
  libzip-dev libexpat1-dev zlib1g-dev python3-openpyxl
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils fonts-dejavu-core poppler-utils
  librsvg2-bin desktop-file-utils shared-mime-info libglib2.0-bin dpkg-dev
  xdg-utils
  clang libclang-rt-14-dev
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
