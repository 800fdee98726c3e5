#!/usr/bin/env bash
# Starts or stops the one Xvfb that the GL and capture tests share.
#   xvfb_fixture.sh start STATE_DIR   starts it on a free display, waits until it answers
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
  # -noreset: tests connect and leave all the time, and a server that resets
  # whenever its last client leaves can refuse the next one meanwhile.
  start_recorded_server xvfb 600 Xvfb -screen 0 1024x768x24 -nolisten tcp -noreset && exit 0
  echo "could not start Xvfb" >&2
  exit 1
  ;;
stop)
  stop_recorded_server xvfb
  ;;
esac
