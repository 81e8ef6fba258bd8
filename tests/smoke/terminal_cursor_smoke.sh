#!/usr/bin/env bash
# The hardware cursor in a real terminal: shown only while a field is edited,
# an underline normally and a block in insert mode (the terminal's cursor
# style), hidden again afterwards, and the user's own style given back when
# tripex ends.
set -u

binary=${1:?usage: terminal_cursor_smoke.sh path/to/tripex}

source "$(dirname "$0")/smoke_support.bash"
smoke_need_tools "the terminal cursor smoke test" tmux tput
term=xterm-256color
if ! underline=$(tput -T "$term" Ss 3 2>/dev/null) || ! block=$(tput -T "$term" Ss 1 2>/dev/null) ||
  ! reset=$(tput -T "$term" Se 2>/dev/null); then
  echo "no cursor style for $term here: skipping the terminal cursor smoke test"
  exit 77
fi

smoke_start cursor "$binary"

fail() {
  echo "FAIL: $*"
  exit 1
}

examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
[ -d "$examples" ] || {
  echo "no examples folder: skipping the terminal cursor smoke test"
  exit 77
}
cp -R "$examples/." "$scratch/"

tmux_ new-session -d -s cursor -x 80 -y 25 \
  "cd '$scratch' && TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; echo \"tripex ended with \$?\"; sleep 60" ||
  fail "tmux could not start"
tmux_ set -g escape-time 0
output="$scratch/output"
tmux_ pipe-pane -O -t cursor "cat >'$output'"

wait_for() {
  local what=$1 test=$2
  for _ in $(seq 1 50); do
    eval "$test" && return 0
    sleep 0.1
  done
  fail "$what"
}
cursor_flag() { tmux_ display -p -t cursor '#{cursor_flag}'; }
sent() { grep -qF -- "$1" "$output" 2>/dev/null; }

wait_for "no grid drawn" "tmux_ capture-pane -p -t cursor | grep -q 'Amount'"
[ "$(cursor_flag)" = 0 ] || fail "the cursor shows in the grid"

# The amount column, then Enter edits it.
smoke_type cursor Right Right Right Enter
wait_for "the cursor does not show in the line editor" '[ "$(cursor_flag)" = 1 ]'
wait_for "the line editor's cursor is not an underline" 'sent "$underline"'
tmux_ send-keys -t cursor IC
wait_for "insert mode does not show a block cursor" 'sent "$block"'
tmux_ send-keys -t cursor Escape
wait_for "the cursor stays after the editor ended" '[ "$(cursor_flag)" = 0 ]'

for _ in $(seq 1 40); do
  tmux_ capture-pane -p -t cursor | grep -q 'tripex ended with' && break
  tmux_ send-keys -t cursor Escape
  sleep 0.25
done
tmux_ capture-pane -p -t cursor | grep -q 'tripex ended with 0' || fail "tripex did not leave on Esc"
wait_for "the terminal's own cursor style is not given back" 'sent "$reset"'
echo "PASS: the cursor shows, shapes and hides as the editors ask"
exit 0
