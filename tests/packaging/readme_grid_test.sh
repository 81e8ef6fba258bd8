#!/usr/bin/env bash
# The README's picture of the grid is the screen dump it says it is: the
# text block after the ```text line, against tripex --keys '' --screen in a
# copy of the examples at the time the README names.
#   readme_grid_test.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
source_dir=$1 tripex=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

awk '/^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside { print }' \
  "$source_dir/README.md" >"$scratch/readme.txt"
[ -s "$scratch/readme.txt" ] || { echo "FAIL: README.md has no \`\`\`text block"; exit 1; }
grep -q "tripex --keys '' --now '2026-03-16 09:30:00' --screen" "$source_dir/README.md" ||
  { echo "FAIL: README.md does not say how its picture is made"; exit 1; }

cp -r "$source_dir/examples" "$scratch/trips"
(cd "$scratch/trips" && "$tripex" --keys '' --now '2026-03-16 09:30:00' --screen "$scratch/dump.txt") ||
  { echo "FAIL: tripex --keys '' did not run"; exit 1; }
if ! diff -u "$scratch/dump.txt" "$scratch/readme.txt"; then
  echo "FAIL: the README's grid differs from the screen dump (above: - dump, + README)"
  exit 1
fi
