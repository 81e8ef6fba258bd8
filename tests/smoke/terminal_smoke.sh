#!/usr/bin/env bash
# The real binary in a real terminal: tmux gives it an 80 x 25 pane, we look
# at what it draws, press Esc until it leaves, and check that it ended well
# and gave the terminal back.
set -u

binary=${1:?usage: terminal_smoke.sh path/to/tripex}

source "$(dirname "$0")/smoke_support.bash"
smoke_need_tools "the terminal smoke test" tmux
smoke_start smoke "$binary"

fail() {
  echo "FAIL: $*"
  echo "--- last screen:"
  tmux_ capture-pane -p -t smoke 2>/dev/null
  exit 1
}

# Start where settings exist, so no first-run questions stand in the way.
examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
if [ -d "$examples" ]; then
  cp -R "$examples/." "$scratch/"
fi
if [ ! -f "$scratch/EXP.SET" ]; then
  printf 'TEST\r\n\r\n275\r\n2026\r\n' >"$scratch/EXP.SET"
fi

# The pane's shell reports how tripex ended, then stays so we can read it.
tmux_ new-session -d -s smoke -x 80 -y 25 \
  "cd '$scratch' && LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; echo \"tripex ended with \$?\"; sleep 60" ||
  fail "tmux could not start"
tmux_ set -g escape-time 0

# Wait for the program's screen: its fill or its boxes.
smoke_wait_for smoke '[▒╓╖╙╜║─]' || fail "no screen drawn within 5 seconds"

lines=$(tmux_ capture-pane -p -t smoke | wc -l)
[ "$lines" -eq 25 ] || fail "the pane shows $lines lines, not 25"

# Esc backs out of every screen; the leaving banner takes a moment.
ended=no
for _ in $(seq 1 40); do
  if tmux_ capture-pane -p -t smoke | grep -q 'tripex ended with'; then
    ended=yes
    break
  fi
  tmux_ send-keys -t smoke Escape
  sleep 0.25
done
[ "$ended" = yes ] || fail "tripex did not leave on Esc within 10 seconds"

screen=$(tmux_ capture-pane -p -t smoke)
echo "$screen" | grep -q 'tripex ended with 0' || fail "tripex did not end with status 0"
# The terminal is given back: the program's screen is gone from the pane.
if echo "$screen" | grep -q '[▒╓╖╙╜║]'; then
  fail "the program's screen is still on the terminal after it ended"
fi
echo "PASS: tripex drew its screen, left on Esc and restored the terminal"
exit 0
