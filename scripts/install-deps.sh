#!/usr/bin/env bash
# Installs the Debian packages that a step needs; does nothing when all are present.
#   scripts/install-deps.sh run       build and start the desktop program
#   scripts/install-deps.sh test      build and run the test suite and the benchmarks
#   scripts/install-deps.sh package   build the Debian packages
#   scripts/install-deps.sh           all of them and the format checker (what CI needs)
set -euo pipefail
build=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libzip-dev libexpat1-dev zlib1g-dev python3-openpyxl
  libcli11-dev libfluidsynth-dev
)
run=(xdg-utils timgm6mb-soundfont)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils fonts-dejavu-core poppler-utils
  librsvg2-bin desktop-file-utils shared-mime-info libglib2.0-bin appstream dpkg-dev
  xdg-utils
  python3-mido timgm6mb-soundfont
  clang libclang-rt-14-dev
)
package=(librsvg2-bin dpkg-dev file)
case "${1:-all}" in
  run) packages=("${build[@]}" "${run[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  all) packages=("${build[@]}" "${run[@]}" "${test[@]}" "${package[@]}" clang-format git) ;;
  *)
    echo "usage: $0 [run|test|package]" >&2
    exit 2
    ;;
esac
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
