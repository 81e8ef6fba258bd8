#!/usr/bin/env bash
# Resizes in a real terminal: tmux makes the pane smaller (the request to
# enlarge it), larger (the screen centred) and 80 x 25 again, many times in a
# row and with keys in between, some resizes so close together that the
# program sees only the last. A key typed while the pane is too small is
# refused. However they come, once the pane is 80 x 25
# again it must show the program's current screen, the same as a scripted
# run of the same keys, colours included: a resize leaves the terminal's
# contents unknown, so tripex paints the whole screen anew.
set -u

binary=${1:?usage: terminal_resize_smoke.sh path/to/tripex}

source "$(dirname "$0")/smoke_support.bash"
smoke_need_tools "the terminal resize smoke test" tmux
smoke_start resize "$binary"

examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
[ -d "$examples" ] || {
  echo "no examples folder: skipping the terminal resize smoke test"
  exit 77
}

fail() {
  echo "FAIL: $*"
  echo "--- last screen:"
  tmux_ capture-pane -p -t resize 2>/dev/null
  exit 1
}

mask_clock() { sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g; s/ +$//'; }

keys=(Down Down Down End Up Home Down Tab Tab BTab Down PgDn Up)
notation='<Down><Down><Down><End><Up><Home><Down><Tab><Tab><S-Tab><Down><PgDn><Up>'

cp -R "$examples" "$scratch/script"
cp -R "$examples" "$scratch/run"
(cd "$scratch/script" && "$binary" --keys "$notation" --screen "$scratch/want.txt" \
  --attrs "$scratch/want_attrs.txt") || fail "the scripted run of $notation failed"
mask_clock <"$scratch/want.txt" >"$scratch/want"
smoke_seen_from_dump "$scratch/want.txt" "$scratch/want_attrs.txt" 16 >"$scratch/want_seen"

tmux_ new-session -d -s resize -x 80 -y 25 \
  "cd '$scratch/run' && TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; sleep 60" ||
  fail "tmux could not start"
tmux_ set -g escape-time 0
smoke_wait_for resize 'Amount' || fail "no grid drawn within 5 seconds"

size() { tmux_ resize-window -t resize -x "$1" -y "$2"; }

# Round after round: each key comes with a different way of resizing.
round=0
for key in "${keys[@]}"; do
  case $((round % 5)) in
    0) size 60 20 && sleep 0.2 && size 80 25 ;;   # seen small, then back
    1) size 70 22 && size 80 25 ;;                # small and back at once
    2) size 100 30 && sleep 0.2 && size 80 25 ;;  # centred, then back
    3) size 79 25 && size 100 30 && size 80 24 && size 80 25 ;;
    4) # the key while small, and back at once: a key typed while only the
      # request to enlarge shows is refused (it would act on a screen nobody
      # sees), so it is typed again once the pane fits
      size 64 21 && sleep 0.2 && tmux_ send-keys -t resize "$key" && sleep 0.2 && size 80 25
      ;;
  esac
  # A key is typed once the pane fits and shows the grid again: one that came
  # while the program still saw the pane too small would be refused.
  smoke_wait_for resize 'Amount' || fail "no grid after the resizes of round $round"
  sleep 0.2
  smoke_type resize "$key"
  round=$((round + 1))
done
size 50 10
sleep 0.2
size 80 25

same=no
for _ in $(seq 1 30); do
  tmux_ capture-pane -p -t resize | mask_clock >"$scratch/got"
  smoke_seen_from_pane resize 16 >"$scratch/got_seen"
  if cmp -s "$scratch/got" "$scratch/want" && cmp -s "$scratch/got_seen" "$scratch/want_seen"; then
    same=yes
    break
  fi
  sleep 0.1
done
if [ "$same" != yes ]; then
  diff "$scratch/want" "$scratch/got" | head -10
  diff "$scratch/want_seen" "$scratch/got_seen" | head -4
  fail "after the resizes the terminal does not show what $notation shows"
fi
echo "PASS: after many resizes with keys between, the terminal shows the program's screen"
exit 0
