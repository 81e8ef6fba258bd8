#!/usr/bin/env bash
# Keys as a terminal sends them decode to the same keys as the script
# notation: tmux types keys into the real binary under several TERM values,
# and each screen, its colours included, must match what a scripted run of
# the same keys shows.
# tmux sends ESC [ 4 ~ for End whatever TERM says, which the xterm entries
# do not list.
set -u

binary=${1:?usage: terminal_keys_smoke.sh path/to/tripex}

source "$(dirname "$0")/smoke_support.bash"
smoke_need_tools "the terminal keys smoke test" tmux
smoke_start keys "$binary"
# A session that outlives each check's own, so that killing a check's session
# never empties the server: an empty server exits, and a new-session sent
# while it does fails with "server exited unexpectedly".
tmux_ new-session -d -s idle "sleep 3600"

examples="$(cd "$(dirname "$0")/../.." && pwd)/examples"
[ -d "$examples" ] || {
  echo "no examples folder: skipping the terminal keys smoke test"
  exit 77
}

# The clocks tick in the terminal and stand still in a scripted run.
mask_clock() { sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g; s/ +$//'; }

failures=0
# check TERM "tmux key names" 'notation' [NO_COLOR]
# A terminal without colours, or NO_COLOR, shows the monochrome scheme: its
# reverse, underline and bold must match then.
check() {
  local term=$1 tmux_keys=$2 notation=$3 no_color=${4:-}
  local depth=16
  case $term in xterm | linux) depth=8 ;; vt100) depth=mono ;; esac
  [ -n "$no_color" ] && depth=mono
  local script_no_color=
  [ "$depth" = mono ] && script_no_color=1
  local run="$scratch/run" script="$scratch/script"
  rm -rf "$run" "$script"
  cp -R "$examples" "$run"
  cp -R "$examples" "$script"
  (cd "$script" && env ${script_no_color:+NO_COLOR=1} "$binary" --keys "$notation" --screen "$scratch/want.txt" \
    --attrs "$scratch/want_attrs.txt") || {
    echo "FAIL: the scripted run of $notation failed"
    failures=$((failures + 1))
    return
  }
  mask_clock <"$scratch/want.txt" >"$scratch/want"

  tmux_ kill-session -t keys >/dev/null 2>&1
  tmux_ new-session -d -s keys -x 80 -y 25 \
    "cd '$run' && TERM=$term ${no_color:+NO_COLOR=1} LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; sleep 60" || {
    echo "FAIL: tmux could not start"
    failures=$((failures + 1))
    return
  }
  tmux_ set -g escape-time 0
  if ! smoke_wait_for keys '[╓║]'; then
    echo "FAIL: no screen drawn under TERM=$term"
    failures=$((failures + 1))
    return
  fi
  # shellcheck disable=SC2086 # the keys are words
  smoke_type keys $tmux_keys
  local same=no
  for _ in $(seq 1 20); do
    tmux_ capture-pane -p -t keys | mask_clock >"$scratch/got"
    if cmp -s "$scratch/got" "$scratch/want"; then
      same=yes
      break
    fi
    sleep 0.1
  done
  if [ "$same" != yes ]; then
    echo "FAIL: TERM=$term${no_color:+ NO_COLOR}, keys $tmux_keys do not show what $notation shows"
    diff "$scratch/want" "$scratch/got" | head -10
    failures=$((failures + 1))
    return
  fi

  # The same colours: a change of attribute alone must reach the terminal too.
  if [ "$depth" = mono ]; then
    smoke_mono_from_dump "$scratch/want.txt" "$scratch/want_attrs.txt" >"$scratch/want_seen"
  else
    smoke_seen_from_dump "$scratch/want.txt" "$scratch/want_attrs.txt" "$depth" >"$scratch/want_seen"
  fi
  same=no
  for _ in $(seq 1 10); do
    if [ "$depth" = mono ]; then
      smoke_mono_from_pane keys >"$scratch/got_seen"
    else
      smoke_seen_from_pane keys "$depth" >"$scratch/got_seen"
    fi
    if cmp -s "$scratch/got_seen" "$scratch/want_seen"; then
      same=yes
      break
    fi
    sleep 0.1
  done
  if [ "$same" != yes ]; then
    echo "FAIL: TERM=$term${no_color:+ NO_COLOR}, keys $tmux_keys do not show the colours $notation shows"
    echo "(rows of background and foreground digits, \".\" for a blank's)"
    diff "$scratch/want_seen" "$scratch/got_seen" | head -6
    failures=$((failures + 1))
  fi
}

for term in xterm-256color xterm tmux-256color screen-256color linux vt100; do
  check "$term" "End" '<End>'
  check "$term" "End Up Home" '<End><Up><Home>'
  check "$term" "PgDn DC" '<PgDn><Del>'
  check "$term" "M-x" '<A-x>'
done
# The grid's window scrolled a line at a time, down past its last row and
# back up past its first: tmux has no left and right margins, so the rows are
# redrawn, and the screen must be the scripted run's all the same.
scroll_keys="$(printf 'Down %.0s' $(seq 24))$(printf 'Up %.0s' $(seq 23))"
scroll_notation="$(printf '<Down>%.0s' $(seq 24))$(printf '<Up>%.0s' $(seq 23))"
check xterm-256color "$scroll_keys" "$scroll_notation"
check vt100 "$scroll_keys" "$scroll_notation"
check xterm-256color "End Up Home" '<End><Up><Home>' no_color
check xterm-256color "M-x" '<A-x>' no_color
# A description typed with letters beyond ASCII, as UTF-8 from the terminal
# and in the key notation: the last item's description, from the first item.
check xterm-256color "BTab Z ü r i c h Space c a f é Space ½ Up" '<S-Tab>Zürich café ½<Up>'
if ! grep -q '│Zürich café ½ ' "$scratch/want"; then
  echo "FAIL: the description was not typed with its accented letters"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: keys typed in tmux decode as their script notation, colours included"
exit 0
