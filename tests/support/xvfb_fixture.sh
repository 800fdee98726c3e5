#!/usr/bin/env bash
# Starts or stops the one Xvfb that the GL and capture tests share.
#   xvfb_fixture.sh start STATE_DIR   picks a free display, waits until it answers
#   xvfb_fixture.sh stop STATE_DIR    kills that Xvfb by its own process id
set -euo pipefail
action=$1
state=$2
mkdir -p "$state"
. "$(dirname "$0")/recorded_server.sh"

case "$action" in
start)
  recorded_server_answers xvfb && exit 0
  stop_recorded_server xvfb
  for display in $(seq 91 160); do
    [ -e "/tmp/.X${display}-lock" ] && continue
    [ -e "/tmp/.X11-unix/X${display}" ] && continue
    # -noreset: tests connect and leave all the time, and a server that resets
    # whenever its last client leaves can refuse the next one meanwhile.
    Xvfb ":${display}" -screen 0 1024x768x24 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if DISPLAY=":${display}" xdpyinfo >/dev/null 2>&1; then
        echo "$pid" >"$state/xvfb.pid"
        echo ":${display}" >"$state/xvfb.display"
        exit 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  exit 1
  ;;
stop)
  stop_recorded_server xvfb
  ;;
esac
