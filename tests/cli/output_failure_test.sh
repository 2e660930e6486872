#!/usr/bin/env bash
# Every command that prints, with standard output on a full disk and closed: one line on standard error
# and status 1; a reader that stops early (a closed pipe) gets no message.
set -uo pipefail
cli="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/songs"
printf 'MThd' >"$scratch/songs/a.kar"
"$cli" scan "$scratch/songs" -o "$scratch/songs.mlv" -q || exit 1
"$cli" export-xlsx "$scratch/songs.mlv" -o "$scratch/songs.xlsx" || exit 1
list="$scratch/songs.mlv"

commands=(
  "show $list"
  "text $list"
  "duplicates $list --level 0"
  "duplicates $list --scores"
  "--help"
  "help scan"
  "scan --help"
  "--version"
  "scan $scratch/songs -o - -q"
  "update $list -o - -q"
  "export-rtf $list -o -"
  "export-docx $list -o -"
  "export-xlsx $list -o -"
  "import-excel $scratch/songs.xlsx -o - -q"
  "sort $list --by name -o -"
  "find $list a -o - -q"
  "songbook $list -o -"
)
failed=0
check() {
  local what="$1" status="$2" errors="$3" expected_status="$4" expected_lines="$5"
  local lines
  lines=$(printf '%s' "$errors" | grep -c '' || true)
  if [ "$status" != "$expected_status" ] || [ "$lines" != "$expected_lines" ]; then
    echo "$what: status $status, $lines lines on standard error (expected $expected_status, $expected_lines):"
    printf '%s\n' "$errors"
    failed=1
  fi
}
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086 # the words of the command
  errors=$("$cli" $command 2>&1 >/dev/full)
  check "$command >/dev/full" $? "$errors" 1 1
  errors=$("$cli" $command 2>&1 >&-)
  check "$command >&-" $? "$errors" 1 1
done
# An output far bigger than a pipe holds, into a reader that stops after one byte.
mkdir "$scratch/many"
(cd "$scratch/many" && for i in $(seq 3000); do : >"song $i.kar"; done)
"$cli" scan "$scratch/many" -o "$scratch/many.mlv" -q || exit 1
"$cli" show "$scratch/many.mlv" 2>"$scratch/errors" | head -c 1 >/dev/null
check "show | head -c 1" 0 "$(cat "$scratch/errors")" 0 0
exit "$failed"
