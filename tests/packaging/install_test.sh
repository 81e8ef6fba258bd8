#!/usr/bin/env bash
# The install: into a scratch DESTDIR under a PREFIX of its own, the
# commands, the man pages, the copyright and changelog and the examples land
# where they belong; the installed tripex runs, reads its examples and finds
# the installed tripex-submit for F8 and tripex-pdf for a PDF; man reads the
# installed pages.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
build_dir=$2 version=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=/opt/tripex-test
root=$scratch/root$prefix

fail() {
  echo "FAIL: $*"
  exit 1
}

DESTDIR=$scratch/root cmake --install "$build_dir" --prefix "$prefix" >"$scratch/log" 2>&1 ||
  fail "cmake --install: $(cat "$scratch/log")"

expected=(
  bin/tripex bin/tripex-submit bin/tripex-pdf
  share/man/man1/tripex.1.gz share/man/man1/tripex-submit.1.gz share/man/man1/tripex-pdf.1.gz
  share/doc/tripex/README.md share/doc/tripex/copyright share/doc/tripex/changelog.gz
  share/doc/tripex/examples/12340001.EXP share/doc/tripex/examples/EXP.SET
  share/doc/tripex/examples/TALMIR.EXC
)
# tripex-receipt is built only where its libraries are installed.
programs=(tripex tripex-submit tripex-pdf)
man_pages=(tripex tripex-submit tripex-pdf)
if [ -x "$build_dir/tripex-receipt" ]; then
  expected+=(bin/tripex-receipt share/man/man1/tripex-receipt.1.gz)
  programs+=(tripex-receipt)
  man_pages+=(tripex-receipt)
fi
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "$prefix/$file is not installed"
done
for program in "${programs[@]}"; do
  [ -x "$root/bin/$program" ] || fail "$prefix/bin/$program is not executable"
  [ "$("$root/bin/$program" --version)" = "$program $version" ] ||
    fail "$prefix/bin/$program --version says $("$root/bin/$program" --version)"
done
# Nothing lands outside DESTDIR's prefix.
outside=$(cd "$scratch/root" && find . -type f ! -path ".$prefix/*")
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

# The examples, copied as a user would, and F8 on their trip with no SUBMIT
# on PATH: the installed tripex runs the installed tripex-submit.
cp -r "$root/share/doc/tripex/examples" "$scratch/trips"
(cd "$scratch/trips" && PATH=/usr/bin:/bin "$root/bin/tripex" --keys '<F8>' --screen screen.txt \
  2>"$scratch/f8.err") || fail "tripex --keys <F8>: $(cat "$scratch/f8.err")"
grep -q "Submitted 12340001.EXP on " "$scratch/f8.err" ||
  fail "F8 did not run the installed tripex-submit: $(cat "$scratch/f8.err")"
[ "$(ls "$scratch/trips/SUBMITTED" | wc -l)" = 1 ] || fail "F8 filed no copy"
(cd "$scratch/trips" && PATH=/usr/bin:/bin "$root/bin/tripex" --report 12340001 --pdf \
  --output trip.pdf 2>"$scratch/pdf.err") || fail "tripex --report --pdf: $(cat "$scratch/pdf.err")"
[ "$(head -c 5 "$scratch/trips/trip.pdf")" = "%PDF-" ] ||
  fail "the installed tripex made no PDF with the installed tripex-pdf"

if command -v man >/dev/null; then
  for page in "${man_pages[@]}"; do
    rendered=$(MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>"$scratch/man.err")
    [ -s "$scratch/man.err" ] && fail "man -l $page.1.gz: $(cat "$scratch/man.err")"
    grep -q "^NAME" <<<"$rendered" || fail "man -l $page.1.gz shows no NAME section"
  done
else
  echo "man is not installed: the installed pages are not read back"
fi
echo "installed under DESTDIR$prefix: ${#expected[@]} files checked"
