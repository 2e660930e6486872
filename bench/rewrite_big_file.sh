#!/usr/bin/env bash
# The header rewrite of one sparse karaoke file of 1 GB by melvorin-cli: its time and peak memory
# (maximum resident set size, by /usr/bin/time -v), and the space the "$" copy takes on the disk.
# Usage: bench/rewrite_big_file.sh [SIZE]   (default 1G)
set -euo pipefail
cli="$(cd "$(dirname "$0")/.." && pwd)/build/bin/melvorin-cli"
size="${1:-1G}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/songs"
# A format-0 file: a track name, a words author, a note; then the holes of the sparse tail.
printf 'MThd\0\0\0\006\0\0\0\001\001\340MTrk\0\0\0\035\0\377\003\005Title\0\377\001\005Words\0\220\074\100\140\074\000\0\377\057\0' \
  >"$work/songs/big.kar"
truncate -s "$size" "$work/songs/big.kar"
"$cli" scan "$work/songs" -o "$work/songs.mlv" 2>/dev/null
/usr/bin/time -v "$cli" rewrite-headers "$work/songs.mlv" 2>"$work/time.txt"
grep -E "Elapsed|Maximum resident" "$work/time.txt"
du -h --apparent-size "$work/songs/\$big.kar" | sed 's/\t.*/ apparent size/'
du -h "$work/songs/\$big.kar" | sed 's/\t.*/ on the disk/'
