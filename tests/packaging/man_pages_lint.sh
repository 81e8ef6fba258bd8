#!/usr/bin/env bash
# The man pages: mandoc -T lint (and groff, where it is installed) finds
# nothing to say, each page names the version, each page describes every
# option its command's --help lists, and the usage lines of each --help name
# the options of its page's SYNOPSIS and (for tripex) of README's Running
# block, no more and no fewer.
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

# The options of a text, one a line.
options_of() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
# A page as a reader sees it, overstriking taken out.
page_text() { mandoc -T ascii "$source_dir/man/$1.1" | sed 's/.\x08//g'; }
# Where the two lists of options differ, each option named with the side
# that lacks it.
compare_options() {
  local what=$1 left=$2 right=$3
  comm -3 <(echo "$left") <(echo "$right") | while IFS= read -r line; do
    case $line in
      $'\t'*) echo "$what: ${line#$'\t'} is only in the second" ;;
      *) echo "$what: $line is only in the first" ;;
    esac
  done
}

# Each command's --help: every option it names is described in its page,
# and its usage lines (up to the first empty line) name the options of the
# page's SYNOPSIS, no more and no fewer. The companions sit beside tripex;
# tripex-receipt is left out of a build without its libraries.
drift=""
for program in tripex tripex-submit tripex-pdf tripex-receipt; do
  binary=$(dirname "$tripex")/$program
  if [ ! -x "$binary" ]; then
    echo "note: $program is not built; its page is not compared with its --help"
    continue
  fi
  help=$("$binary" --help)
  text=$(page_text "$program")
  for option in $(options_of <<<"$help"); do
    if ! grep -q -- "$option" <<<"$text"; then
      echo "$program.1 does not describe $option"
      status=1
    fi
  done
  drift+=$(compare_options "$program --help usage / $program.1 SYNOPSIS" \
    "$(sed '/^$/q' <<<"$help" | options_of)" \
    "$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$text" | options_of)")$'\n'
done

# README's command-line block (the first one under "## Running") and the
# usage lines of tripex --help.
readme_block=$(awk '/^## Running/ { running = 1 }
  running && /^```/ { if (++fences == 2) exit; next }
  running && fences == 1' "$source_dir/README.md")
if [ -z "$readme_block" ]; then
  echo "README.md: no command-line block under ## Running"
  status=1
fi
drift+=$(compare_options "tripex --help usage / README.md Running" \
  "$("$tripex" --help | sed '/^$/q' | options_of)" "$(options_of <<<"$readme_block")")
if [ -n "${drift//$'\n'/}" ]; then
  grep . <<<"$drift"
  status=1
fi
exit $status
