#!/usr/bin/env bash
# The voucher printed through a real CUPS: a private cupsd of our own (its
# own folders and socket, the system's left alone) with a PDF queue of
# cups-pdf as its default destination. One week of the example trip must come
# out as one page, holding the same text as the report tripex writes to a
# file, and reading as the voucher. The queue's PDF carries no usable text
# layer (texttopdf embeds its fonts without a Unicode map), so the page is
# rendered and read back by OCR. Where cupsd, the cups-pdf backend or the
# tools are missing, the test is skipped.
set -u

binary=$(realpath "${1:?usage: cups_print_smoke.sh path/to/tripex}")
examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
queue=TripexPDF

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  [ -f "$work/log/error_log" ] && grep '^E' "$work/log/error_log" | tail -5
  exit 1
}

for tool in cupsd lpadmin lp lpstat pdfinfo pdftotext pdftoppm tesseract; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (cups, poppler-utils, tesseract-ocr)"
done
tesseract --list-langs 2>/dev/null | grep -qx eng || skip "tesseract has no English data (tesseract-ocr-eng)"
[ -f "$ppd" ] || skip "no cups-pdf driver (printer-driver-cups-pdf)"

work=$(mktemp -d /tmp/tripex-cups-XXXXXX)
cupsd_pid=
job=tripex-smoke-$$
# A copy of the example trip under a name of this run's own: the queue names
# tripex's PDF after the job's title, which names the trip.
trip=1234$((1000 + $$ % 9000)).EXP
# cups-pdf files a job under PDF in its owner's home folder.
pdf_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -f "$pdf_dir/$job"*.pdf "$pdf_dir/${trip}_week_1"*.pdf
  rm -rf "$work"
}
trap cleanup EXIT

# The filters run as another user: they need to reach the folder and write
# their temp files.
chmod 755 "$work"
mkdir -p "$work/root/ppd" "$work/spool" "$work/cache" "$work/state" "$work/log" "$work/tmp" \
  "$work/home/.cups" "$work/trip"
chmod 1777 "$work/tmp"
cat >"$work/root/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/root/cups-files.conf" <<EOF
ServerRoot $work/root
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Sandboxing Relaxed
EOF

cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$work/cups.sock
unset PRINTER LPDEST
started=no
for _ in $(seq 1 50); do
  if lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
    started=yes
    break
  fi
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.2
done
[ "$started" = yes ] || skip "cupsd cannot start here: $(tail -2 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')"
lpadmin -p "$queue" -v cups-pdf:/ -P "$ppd" -E >/dev/null 2>&1 || skip "cannot add a cups-pdf queue"
lpadmin -d "$queue" || fail "cannot make $queue the default destination"
# lp reads the job's name from the user's options, when tripex gives none.
export HOME=$work/home
echo "Default $queue" >"$HOME/.cups/lpoptions"

# Waits until the queue is empty, then gives the PDF whose name starts with $1.
printed_pdf() {
  for _ in $(seq 1 150); do
    [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
    sleep 0.2
  done
  ls "$pdf_dir/$1"*.pdf 2>/dev/null | head -1
}

cp -R "$examples/." "$work/trip/"
cp "$work/trip/12340001.EXP" "$work/trip/$trip"
touch "$work/before-print"
now='2026-03-10 09:00:00'
(cd "$work/trip" && "$binary" --keys '<F2>P<Enter>' --waits "$work/waits.txt" --now "$now" "$trip") \
  >"$work/run.out" 2>&1 || fail "tripex ended badly: $(cat "$work/run.out")"
grep -q 'Printed' "$work/waits.txt" ||
  fail "no Printed message: $(grep -o 'Printer Not Ready[^║]*\|lp:[^║]*' "$work/waits.txt" | head -1)"
pdf=$(printed_pdf "${trip}_week_1")
if [ -z "$pdf" ]; then
  # A job without a title of its own is filed as "stdin".
  other=$(find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$work/before-print" 2>/dev/null | head -1)
  if [ -n "$other" ]; then
    rm -f "$other"
    fail "the printed job is not named after the trip: the queue made $(basename "$other")"
  fi
fi
[ -n "$pdf" ] || skip "the cups-pdf backend made no PDF (it must run as root): $(grep '^E' "$work/log/error_log" | tail -1)"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "a one-week voucher came out as $pages pages"
# The job carries the trip and the week as its title, not "stdin"
# (ghostscript puts the title in parentheses).
title=$(pdfinfo "$pdf" | sed -n 's/^Title: *//p')
[ "$title" = "($trip week 1)" ] || fail "the printed job is titled \"$title\", not \"$trip week 1\""

# The same week to a file, at the same clock: the report as Print To File has it.
(cd "$work/trip" && "$binary" --keys '<F2>PFweek.txt<Enter>' --now "$now" "$trip") >/dev/null 2>&1 ||
  fail "tripex could not print to a file"
report="$work/trip/week.txt"
[ "$(tail -c 3 "$report" | od -An -c | tr -d ' ')" = '\f\r\n' ] || fail "the file report does not end with its form feed"
# Printed without its form feed line, it is the page tripex printed ...
head -c -3 "$report" >"$work/without-ff.txt"
echo "Default $queue job-name=$job-reference" >"$HOME/.cups/lpoptions"
lp "$work/without-ff.txt" >/dev/null || fail "lp refused the reference report"
reference=$(printed_pdf "$job-reference")
[ -n "$reference" ] || fail "no PDF of the reference report"
pdftotext -layout "$pdf" "$work/printed.txt"
pdftotext -layout "$reference" "$work/reference.txt"
[ -s "$work/printed.txt" ] || fail "the printed page holds no text"
cmp -s "$work/printed.txt" "$work/reference.txt" || fail "the printed page differs from the report"
# ... whose words, read from the rendered page, are the voucher's: the heading
# with the employee's trip file, the week's dates, the totals.
pdftoppm -q -r 300 -gray -png -singlefile "$pdf" "$work/page" || fail "pdftoppm cannot render the page"
OMP_THREAD_LIMIT=1 tesseract "$work/page.png" "$work/ocr" --psm 6 >/dev/null 2>&1 ||
  fail "tesseract cannot read the rendered page"
tr -s ' ' <"$work/ocr.txt" >"$work/read.txt"
for words in \
  "03-10-2026 09:00:00 $trip" \
  '03/08 03/09 03/10 03/11 03/12 03/13 03/14 Total' \
  'Sun 03/08' \
  'Total Pers 220.25 218.40 223.55 219.55 261.40 242.40 55.90 1241.45' \
  'Total Meals/Entertainment= 409.70, Total Other=1644.55, Total Trip=2054.25'; do
  grep -qF -- "$words" "$work/read.txt" ||
    fail "the page does not read \"$words\"; it reads: $(head -3 "$work/read.txt" | tr '\n' '|')"
done
# ... and with the form feed line the queue pages on: the test sees the fault.
echo "Default $queue job-name=$job-formfeed" >"$HOME/.cups/lpoptions"
lp "$report" >/dev/null || fail "lp refused the file report"
with_ff=$(printed_pdf "$job-formfeed")
[ -n "$with_ff" ] || fail "no PDF of the report with its form feed"
ff_pages=$(pdfinfo "$with_ff" | awk '/^Pages:/ {print $2}')
[ "$ff_pages" -gt 1 ] || fail "the queue does not page at a form feed: the page count proves nothing"
echo "ok: one page, the report's text, the voucher's words ($ff_pages pages with the form feed line)"
