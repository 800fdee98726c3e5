# Sourced by the fixtures that start an X server for a ctest run. A server
# is recorded as $state/NAME.pid and $state/NAME.display. A repeated run
# (ctest --repeat) starts a fixture again before it is stopped: it keeps the
# recorded server while that still answers, or stops it, never orphans it.

# True when the server recorded under NAME still runs and answers.
recorded_server_answers() {
  [ -f "$state/$1.pid" ] && [ -f "$state/$1.display" ] &&
    kill -0 "$(cat "$state/$1.pid")" 2>/dev/null &&
    DISPLAY=$(cat "$state/$1.display") xdpyinfo >/dev/null 2>&1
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
  rm -f "$state/$1.pid" "$state/$1.display"
}
