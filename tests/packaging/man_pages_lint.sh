#!/usr/bin/env bash
# The man pages: mandoc -T lint (and groff, where it is installed) finds
# nothing to say, each page names the version, and tripex.1 covers every
# option that tripex --help lists.
#   man_pages_lint.sh SOURCE_DIR BUILD_DIR VERSION TRIPEX TRIPEX_SUBMIT
set -u
source_dir=$1 version=$3 tripex=$4
pages=("$source_dir/man/tripex.1" "$source_dir/man/tripex-submit.1" "$source_dir/man/tripex-pdf.1"
  "$source_dir/man/tripex-receipt.1")

if ! command -v mandoc >/dev/null; then
  echo "SKIP: mandoc is not installed (Debian package mandoc)"
  exit 77
fi

status=0
for page in "${pages[@]}"; do
  lint=$(mandoc -T lint "$page" 2>&1)
  if [ -n "$lint" ]; then
    echo "mandoc -T lint $page:"
    echo "$lint"
    status=1
  fi
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "groff -ww $page:"
      echo "$warnings"
      status=1
    fi
  fi
  if ! grep -q "^\.TH .* \"tripex $version\"" "$page"; then
    echo "$page: its .TH line does not name tripex $version"
    status=1
  fi
done

# The page as a reader sees it, overstriking taken out.
text=$(mandoc -T ascii "$source_dir/man/tripex.1" | sed 's/.\x08//g')
for option in $("$tripex" --help | grep -o -- '--[a-z-]*' | sort -u); do
  if ! grep -q -- "$option" <<<"$text"; then
    echo "tripex.1 does not describe $option"
    status=1
  fi
done
exit $status
