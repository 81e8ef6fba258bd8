#!/usr/bin/env bash
# The Debian package passes lintian with no error and no warning: a
# machine-readable copyright file, a changelog, compressed man pages, a real
# maintainer, a wrapped description. Where lintian is missing, skipped.
#   lintian_test.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
source_dir=$1 build_dir=$2
for tool in lintian dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian packages lintian, dpkg)"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-lintian.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$scratch" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out") \
  >"$scratch/log" 2>&1 || fail "cpack: $(cat "$scratch/log")"
deb=$(ls "$scratch"/out/*.deb)
# Lintian's own complaint about running as root is no finding on the package.
lintian --no-tag-display-limit "$deb" >"$scratch/lintian.txt" 2>&1
status=$?
findings=$(grep -E '^[EW]: ' "$scratch/lintian.txt")
[ -z "$findings" ] || fail "lintian finds:
$findings"
[ "$status" = 0 ] || fail "lintian ended with status $status: $(cat "$scratch/lintian.txt")"

# The copyright file is the licence of LICENSE, in Debian's form.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tripex/copyright) ||
  fail "no copyright file"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  <<<"$copyright" || fail "the copyright file is not machine-readable"
grep -q '^License: Expat$' <<<"$copyright" || fail "the copyright file names no MIT (Expat) licence"
grep -q '^Copyright (c) .* the tripex authors$' "$source_dir/LICENSE" ||
  fail "LICENSE names no copyright of the tripex authors"
licence_words() { tr -s ' \n.' '\n' | grep -v '^$' | sed -n '/^Permission$/,$p'; }
diff <(licence_words <"$source_dir/LICENSE") <(sed -n '/^License: Expat$/,$p' <<<"$copyright" |
  tail -n +2 | licence_words) >/dev/null || fail "the copyright file's licence text is not LICENSE's"
echo "lintian: no error, no warning on $(basename "$deb")"
