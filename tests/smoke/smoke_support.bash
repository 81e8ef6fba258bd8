# What the tmux smoke tests share; each sources it, skips without its tools
# (smoke_need_tools) and calls
#   smoke_start NAME PATH/TO/TRIPEX
# which sets $binary (absolute), $scratch (a folder removed on exit) and
# $server, the private tmux server that tmux_ talks to and that is killed on
# exit.

tmux_() { tmux -u -L "$server" -f /dev/null "$@"; }

# Skips the test (exit 77, which the test runner counts as a skip) when one
# of the tools is not installed.
#   smoke_need_tools "the terminal smoke test" tmux ...
smoke_need_tools() {
  local test_name=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is not installed: skipping $test_name"
      exit 77
    fi
  done
}

smoke_cleanup() {
  tmux_ kill-server >/dev/null 2>&1
  rm -rf "$scratch"
}

smoke_start() {
  binary=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  server="tripex-$1-$$"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/tripex-$1.XXXXXX")
  trap smoke_cleanup EXIT
}

# Colours as the eye sees them, so that a terminal and a scripted run can be
# compared cell by cell: one line per row, two hex digits a cell (background,
# foreground in PC colours), the foreground "." on a blank, where it cannot
# be seen. Depth 8 shows bright backgrounds as their dark twins, as tripex
# does on 8-colour terminals.
#   smoke_seen_from_dump SCREEN_FILE ATTRS_FILE DEPTH   (tripex --screen/--attrs)
#   smoke_seen_from_pane TARGET DEPTH                   (tmux capture-pane -e)
smoke_seen_cell() { # char bg fg depth
  local bg=$2
  [ "$4" = 8 ] && bg=$((bg & 7))
  if [ "$1" = " " ]; then printf '%x.' "$bg"; else printf '%x%x' "$bg" "$3"; fi
}

smoke_seen_from_dump() {
  local LC_ALL=C.UTF-8 text attrs i
  while IFS= read -r text <&3 && IFS= read -r attrs <&4; do
    for ((i = 0; i < 80; i++)); do
      smoke_seen_cell "${text:i:1}" $((16#${attrs:2*i:1})) $((16#${attrs:2*i+1:1})) "$3"
    done
    echo
  done 3<"$1" 4<"$2"
}

smoke_seen_from_pane() {
  local LC_ALL=C.UTF-8 line i ch code fg bg bold cells
  # ANSI colour numbers to PC ones (red and blue, yellow and cyan swap).
  local pc=(0 4 2 6 1 5 3 7)
  fg=7 bg=0 bold=0
  while IFS= read -r line; do
    cells=0
    for ((i = 0; i < ${#line}; i++)); do
      ch=${line:i:1}
      if [ "$ch" = $'\e' ]; then
        code=${line:i+2}
        code=${code%%m*}
        i=$((i + 2 + ${#code}))
        local params=() p=0
        IFS=';' read -ra params <<<"${code:-0}"
        while [ "$p" -lt "${#params[@]}" ]; do
          local n=${params[p]:-0}
          case $n in
            0) fg=7 bg=0 bold=0 ;;
            1) bold=1 ;;
            22) bold=0 ;;
            3[0-7]) fg=${pc[n - 30]} ;;
            39) fg=7 ;;
            4[0-7]) bg=${pc[n - 40]} ;;
            49) bg=0 ;;
            9[0-7]) fg=$((pc[n - 90] + 8)) ;;
            10[0-7]) bg=$((pc[n - 100] + 8)) ;;
            38 | 48)
              local c=${params[p + 2]:-0}
              [ "$c" -lt 16 ] && c=$(((c & 8) + pc[c & 7]))
              if [ "$n" = 38 ]; then fg=$c; else bg=$c; fi
              p=$((p + 2))
              ;;
          esac
          p=$((p + 1))
        done
        continue
      fi
      local shown=$fg
      [ "$bold" = 1 ] && [ "$fg" -lt 8 ] && shown=$((fg + 8))
      smoke_seen_cell "$ch" "$bg" "$shown" "$2"
      cells=$((cells + 1))
    done
    # Cells past the end of what tmux printed are blank in the last colours.
    for (( ; cells < 80; cells++)); do smoke_seen_cell " " "$bg" 7 "$2"; done
    echo
  done < <(tmux_ capture-pane -p -e -N -t "$1")
}

# The monochrome view: what a terminal without colours shows of each cell,
# one line per row, a letter a cell: its flags r (reverse), u (underline), b
# (bold) as a hex digit r*4+u*2+b, "." for a blank's where only reverse and
# underline show. From a dump this is tripex's monochrome rule: a light
# background reverses, a bright foreground is bold, foreground 1 underlines.
#   smoke_mono_from_dump SCREEN_FILE ATTRS_FILE
#   smoke_mono_from_pane TARGET
smoke_mono_cell() { # char reverse underline bold
  if [ "$1" = " " ] && [ "$2" = 0 ]; then
    printf '%x.' $(($3 * 2))
  else
    printf '%x' $(($2 * 4 + $3 * 2 + $4))
  fi
}

smoke_mono_from_dump() {
  local LC_ALL=C.UTF-8 text attrs i bg fg reverse
  while IFS= read -r text <&3 && IFS= read -r attrs <&4; do
    for ((i = 0; i < 80; i++)); do
      bg=$((16#${attrs:2*i:1} & 7)) fg=$((16#${attrs:2*i+1:1}))
      reverse=1
      case $bg in 0 | 1 | 4 | 5) reverse=0 ;; esac
      smoke_mono_cell "${text:i:1}" "$reverse" $(((fg & 7) == 1 ? 1 : 0)) $((fg >= 8 ? 1 : 0))
    done
    echo
  done 3<"$1" 4<"$2"
}

smoke_mono_from_pane() {
  local LC_ALL=C.UTF-8 line i ch code reverse underline bold cells
  reverse=0 underline=0 bold=0
  while IFS= read -r line; do
    cells=0
    for ((i = 0; i < ${#line}; i++)); do
      ch=${line:i:1}
      if [ "$ch" = $'\e' ]; then
        code=${line:i+2}
        code=${code%%m*}
        i=$((i + 2 + ${#code}))
        local params=() n
        IFS=';' read -ra params <<<"${code:-0}"
        for n in "${params[@]}"; do
          case ${n:-0} in
            0) reverse=0 underline=0 bold=0 ;;
            1) bold=1 ;;
            4) underline=1 ;;
            7) reverse=1 ;;
            22) bold=0 ;;
            24) underline=0 ;;
            27) reverse=0 ;;
          esac
        done
        continue
      fi
      smoke_mono_cell "$ch" "$reverse" "$underline" "$bold"
      cells=$((cells + 1))
    done
    for (( ; cells < 80; cells++)); do smoke_mono_cell " " "$reverse" "$underline" 0; done
    echo
  done < <(tmux_ capture-pane -p -e -N -t "$1")
}

# Sends keys one at a time, as a person types them: tripex empties the
# keyboard buffer after each key it handles, so a key sent before it is done
# with the one before would be taken for type-ahead and dropped. Each key
# waits until tripex waits for one (however long a loaded machine makes it
# take), and tripex is given a moment after reading it, so that a key is
# never read as the rest of an Esc sequence.
#   smoke_type TARGET KEY...
smoke_type() {
  local target=$1 key pid before _
  shift
  pid=$(pgrep -P "$(tmux_ display -p -t "$target" '#{pane_pid}')" -x tripex | head -1)
  for key in "$@"; do
    if [ -z "$pid" ] || [ ! -r "/proc/$pid/syscall" ]; then
      tmux_ send-keys -t "$target" "$key"
      sleep 0.15
      continue
    fi
    smoke_wait_idle "$pid"
    before=$(smoke_read_count "$pid")
    tmux_ send-keys -t "$target" "$key"
    for _ in $(seq 1 200); do
      [ "$(smoke_read_count "$pid")" != "$before" ] && break
      sleep 0.05
    done
    sleep 0.1
    smoke_wait_idle "$pid"
  done
}

# Bytes a process has read so far; empty once it is gone.
smoke_read_count() { sed -n 's/^rchar: //p' "/proc/$1/io" 2>/dev/null; }

# Waits up to 10 seconds for the process to wait for input (read, poll,
# select); at once when it is gone.
smoke_wait_idle() {
  local _ call
  for _ in $(seq 1 200); do
    call=$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null) || return 0
    case "$call" in
      "" | 0 | 7 | 23 | 270 | 271) return 0 ;;
    esac
    sleep 0.05
  done
}

# Waits up to 5 seconds for the pane to show a line matching PATTERN (grep);
# false when it never does.
#   smoke_wait_for TARGET PATTERN
smoke_wait_for() {
  local _
  for _ in $(seq 1 50); do
    tmux_ capture-pane -p -t "$1" | grep -q "$2" && return 0
    sleep 0.1
  done
  return 1
}
