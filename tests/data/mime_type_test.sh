#!/usr/bin/env bash
# The list files' MIME type, installed into a scratch data folder: list files are known by their
# extension and, without it, by their first line; other files are not taken for lists.
set -euo pipefail
xml="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$xml" "$scratch/mime/packages/melvorin.xml"
update-mime-database "$scratch/mime" 2>/dev/null

printf 'Melvorin file..\r\n1\r\n10\r\nRussia\r\n' >"$scratch/songs.mlv"
printf 'Melvorin file..\r\n1\r\n10\r\nRussia\r\n' >"$scratch/catalogue"
printf 'Melvorin file..\n1\n10\n' >"$scratch/written-with-lf"
printf 'Melvorin file.\r\n1\r\n10\r\n' >"$scratch/one-full-stop"
printf 'plain words\n' >"$scratch/notes"

failed=0
expect() {
  local type
  type=$(XDG_DATA_HOME="$scratch" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$scratch/$1" |
    sed -n 's/.*standard::content-type: //p')
  if [ "$type" != "$2" ]; then
    echo "$1: $type, expected $2"
    failed=1
  fi
}
expect songs.mlv application/x-melvorin-list
expect catalogue application/x-melvorin-list
expect written-with-lf application/x-melvorin-list
expect one-full-stop text/plain
expect notes text/plain
exit "$failed"
