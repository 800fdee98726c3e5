# Sourced by the fixtures that start an X server for a ctest run. A server
# is recorded as $state/NAME.pid and $state/NAME.display. A repeated run
# (ctest --repeat) starts a fixture again before it is stopped: it keeps the
# recorded server while that still answers, or stops it, never orphans it.

# True when the server recorded under NAME still runs, still holds its
# display, and answers.
recorded_server_answers() {
  [ -f "$state/$1.pid" ] && [ -f "$state/$1.display" ] &&
    server_is_ours "$(cat "$state/$1.pid")" "$(cat "$state/$1.display")" &&
    DISPLAY=$(cat "$state/$1.display") xdpyinfo >/dev/null 2>&1
}

# True when process PID listens on DISPLAY's abstract socket, which clients
# try first: a server of someone else's, say one that shares our network
# namespace, may answer on the same number, and tests must never run there.
server_is_ours() {
  local pid=$1 number=${2#:} link inode path
  local -A held=()
  for link in /proc/"$pid"/fd/*; do
    link=$(readlink "$link" 2>/dev/null) || continue
    case "$link" in "socket:["*"]") inode=${link#socket:[}; held[${inode%]}]=1 ;; esac
  done
  # Shell only, no awk: an emulated machine's bare root runs this too.
  while read -r _ _ _ _ _ _ inode path; do
    [ "$path" = "@/tmp/.X11-unix/X$number" ] && [ -n "${held[$inode]:-}" ] && return 0
  done </proc/net/unix
  return 1
}

# Starts a server under NAME, waiting up to TENTHS tenths of a second (an
# emulated machine takes many seconds to start one):
#   start_recorded_server NAME TENTHS SERVER ARGS...
# The server picks a free display itself (-displayfd: it tries numbers
# until it can listen on every socket of one) and writes the number when it
# is ready; no guess from lock files can race another server for it.
# Records the server and prints its display; returns 1 when it did not come up.
start_recorded_server() {
  local name=$1 tenths=$2
  shift 2
  local number_file="$state/$name.number" pid number=""
  rm -f "$number_file"
  "$@" -displayfd 3 3>"$number_file" >"$state/$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    number=$(tr -d ' \n' <"$number_file" 2>/dev/null || true)
    [ -n "$number" ] && break
    sleep 0.1
  done
  if [ -n "$number" ] && server_is_ours "$pid" ":$number" &&
    DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
    echo "$pid" >"$state/$name.pid"
    echo ":$number" >"$state/$name.display"
    return 0
  fi
  kill "$pid" 2>/dev/null || true
  return 1
}

# Stops the server recorded under NAME, if any, waits for it to end, and
# forgets it.
stop_recorded_server() {
  if [ -f "$state/$1.pid" ]; then
    local pid
    pid=$(cat "$state/$1.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  rm -f "$state/$1.pid" "$state/$1.display" "$state/$1.number"
}
