# What the tmux smoke tests share; each sources it and calls
#   smoke_start NAME PATH/TO/TRIPEX
# which sets $binary (absolute), $scratch (a folder removed on exit) and
# $server, the private tmux server that tmux_ talks to and that is killed on
# exit.

tmux_() { tmux -u -L "$server" -f /dev/null "$@"; }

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
