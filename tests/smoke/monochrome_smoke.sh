#!/usr/bin/env bash
# NO_COLOR on a real terminal: the grid's bar is reverse video there, so the
# current column and a menu's hot letters must reach the terminal as
# underlined text, or nobody can see where Tab went or which letter picks an
# entry. tmux shows us the attributes it was sent (capture-pane -e).
set -u

binary=${1:?usage: monochrome_smoke.sh path/to/tripex}

source "$(dirname "$0")/smoke_support.bash"
smoke_need_tools "the monochrome smoke test" tmux perl
smoke_start mono "$binary"

examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
[ -d "$examples" ] || {
  echo "no examples folder: skipping the monochrome smoke test"
  exit 77
}
cp -R "$examples/." "$scratch/"

fail() {
  echo "FAIL: $*"
  echo "--- last screen, with attributes:"
  tmux_ capture-pane -e -p -t mono 2>/dev/null | cat -v
  exit 1
}

# underline_flags ROW: one digit a cell of the pane's row ROW, 1 where the
# terminal was told to underline it. tmux repeats the attributes it was sent
# as SGR sequences (capture-pane -e); 0 and 24 end underlining, 4 starts it.
underline_flags() {
  tmux_ capture-pane -e -p -t mono | sed -n "${1}p" | perl -CS -ne '
    chomp; my ($on, $out) = (0, "");
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        for my $p (split /;/, ($1 eq "" ? "0" : $1), -1) {
          $on = 0 if $p eq "" || $p == 0 || $p == 24;
          $on = 1 if $p ne "" && $p == 4;
        }
      } else { s/^(.)//s; $out .= $on; }
    }
    print $out;'
}

# cell_of ROW TEXT: the column where TEXT starts on row ROW, or 0.
cell_of() {
  tmux_ capture-pane -p -t mono | sed -n "${1}p" |
    TEXT=$2 perl -CS -ne 'chomp; print index($_, $ENV{TEXT}) + 1;'
}

# underlined ROW COLUMN WIDTH: every cell of the span is underlined, and the
# cell before it is not.
underlined() {
  local flags
  flags=$(underline_flags "$1")
  [ "${flags:$(($2 - 1)):$3}" = "$(printf '1%.0s' $(seq 1 "$3"))" ] &&
    [ "${flags:$(($2 - 2)):1}" = 0 ]
}
# plain ROW COLUMN: that cell is not underlined.
plain() {
  local flags
  flags=$(underline_flags "$1")
  [ "${flags:$(($2 - 1)):1}" = 0 ]
}

# eventually COMMAND...: until it succeeds, at most 3 seconds.
eventually() {
  for _ in $(seq 1 30); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The examples' settings open their trip in the grid at once.
tmux_ new-session -d -s mono -x 80 -y 25 \
  "cd '$scratch' && NO_COLOR=1 LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; sleep 60" ||
  fail "tmux could not start"
tmux_ set -g escape-time 0
smoke_wait_for mono "Submissions(1-5)" || fail "the grid did not open"

# Row 3 holds item 1 under the bar: the Date column (cells 15-20) is
# current; Tab makes it the P column (cell 22).
eventually underlined 3 15 6 || fail "the current Date column is not underlined"
plain 3 22 || fail "the P column is underlined before it is current"
tmux_ send-keys -t mono Tab
eventually underlined 3 22 1 || fail "after Tab the current P column is not underlined"
plain 3 15 || fail "after Tab the Date column is still underlined"

# The command menu: the hot letter of the entry under the bar and of one
# below it, and nothing else of those entries.
tmux_ send-keys -t mono F1
smoke_wait_for mono "Options:" || fail "F1 opened no menu"
help_row=$(tmux_ capture-pane -p -t mono | grep -n "Help (F1)" | cut -d: -f1)
delete_row=$(tmux_ capture-pane -p -t mono | grep -n "deLete=" | cut -d: -f1)
help=$(cell_of "$help_row" "Help (F1)")
delete=$(cell_of "$delete_row" "deLete=")
underlined "$help_row" "$help" 1 || fail "the hot letter H on the bar is not underlined"
plain "$help_row" $((help + 1)) || fail "more of Help (F1) than its H is underlined"
underlined "$delete_row" $((delete + 2)) 1 || fail "the hot letter L of deLete is not underlined"
plain "$delete_row" $((delete + 3)) || fail "more of deLete than its L is underlined"

echo "PASS: under NO_COLOR the current column and hot letters reach the terminal underlined"
exit 0
