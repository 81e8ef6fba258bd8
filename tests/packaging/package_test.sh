#!/usr/bin/env bash
# The Debian package that make package builds with CPack: dpkg-deb lists the
# commands, the man pages, the copyright, the changelog and the examples under /usr, its control names the
# package and the version, and the commands unpacked from it run.
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
build_dir=$2 version=$3
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is not installed (Debian package dpkg)"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$scratch" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out") \
  >"$scratch/log" 2>&1 || fail "cpack: $(cat "$scratch/log")"
packages=("$scratch"/out/*.deb)
[ ${#packages[@]} = 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no one package: ${packages[*]}"
deb=${packages[0]}
[ "$(basename "$deb")" = "tripex_${version}_$(dpkg --print-architecture 2>/dev/null || echo amd64).deb" ] ||
  echo "note: the package is named $(basename "$deb")"

listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
for path in ./usr/bin/tripex ./usr/bin/tripex-submit ./usr/bin/tripex-pdf \
  ./usr/share/man/man1/tripex.1.gz ./usr/share/man/man1/tripex-submit.1.gz \
  ./usr/share/man/man1/tripex-pdf.1.gz ./usr/share/doc/tripex/copyright \
  ./usr/share/doc/tripex/changelog.gz ./usr/share/doc/tripex/examples/12340001.EXP \
  ./usr/share/doc/tripex/examples/EXP.SET ./usr/share/doc/tripex/examples/TALMIR.EXC; do
  grep -q " $path\$" <<<"$listing" || fail "dpkg-deb -c lists no $path:
$listing"
done
if [ -x "$build_dir/tripex-receipt" ]; then
  for path in ./usr/bin/tripex-receipt ./usr/share/man/man1/tripex-receipt.1.gz; do
    grep -q " $path\$" <<<"$listing" || fail "dpkg-deb -c lists no $path"
  done
fi
grep -q "^-rwxr-xr-x root/root .* ./usr/bin/tripex\$" <<<"$listing" ||
  fail "/usr/bin/tripex is not an executable of root's"

[ "$(dpkg-deb -f "$deb" Package)" = tripex ] || fail "the package is not called tripex"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

dpkg-deb -x "$deb" "$scratch/unpacked" || fail "dpkg-deb -x"
[ "$("$scratch/unpacked/usr/bin/tripex" --version)" = "tripex $version" ] ||
  fail "the packaged tripex does not run"
echo "$(basename "$deb"): $(grep -c . <<<"$listing") entries, depends on: $(dpkg-deb -f "$deb" Depends)"
