#!/usr/bin/env bash
# The release build's configure, as make runs it, says nothing where every
# library is installed: a warning there would send the user after a package
# that is present. Skipped where one of the libraries is missing (then a
# warning naming it is right).
#   configure_quiet_test.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
source_dir=$1
for module in cairo fontconfig poppler-cpp tesseract lept; do
  if ! pkg-config --exists "$module"; then
    echo "SKIP: $module is not installed, so the configure rightly warns"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-configure.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

for link in static dynamic; do
  cmake -S "$source_dir" -B "$scratch/build-$link" -DCMAKE_BUILD_TYPE=Release -DTRIPEX_TESTS=OFF \
    -DTRIPEX_LINK=$link >/dev/null 2>"$scratch/err-$link" || {
    echo "FAIL: the configure failed: $(cat "$scratch/err-$link")"
    exit 1
  }
  if [ -s "$scratch/err-$link" ]; then
    echo "FAIL: the configure of the $link release build says:"
    cat "$scratch/err-$link"
    exit 1
  fi
done
echo "ok: the release configure is quiet"
