#!/usr/bin/env bash
# The bash completion made from the command table completes commands, options, the words of an option's
# value and the files an argument names.
set -uo pipefail
source "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/music"
: >"$scratch/songs.mlv"
: >"$scratch/notes.txt"
cd "$scratch" || exit 1

failed=0
expect() {
  local expected="$1"
  shift
  COMP_WORDS=(melvorin-cli "$@")
  COMP_CWORD=$(($# ))
  COMPREPLY=()
  _melvorin_cli
  local got
  got=$( ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")
  if [ "$got" != "$expected" ]; then
    echo "melvorin-cli $*: got '$got', expected '$expected'"
    failed=1
  fi
}
expect "scan show songbook sort " s
expect "duplicates " help d
expect "--many-files " scan music --ma
expect "print " text songs.mlv --form p
expect "name " sort songs.mlv --by na
expect "composer " duplicates songs.mlv --columns co
expect "music songs.mlv " sort songs.mlv -o ""
expect "music songs.mlv " show ""
expect "music " scan ""
expect "music " update songs.mlv ""
expect "music " duplicates songs.mlv --copy-to ""
expect "" scan music --jobs ""
exit "$failed"
