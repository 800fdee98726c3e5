#!/usr/bin/env bash
# Runs a Windows program under wine in the shared prefix, on the shared Xvfb.
#   wine_run.sh STATE_DIR PREFIX PROGRAM [ARGUMENTS...]
# When it fails, reruns nothing but says what wine said about loading and
# graphics, so a failure can be read without a second run.
set -uo pipefail
state=$1
prefix=$2
shift 2
. "$(dirname "$0")/wine_environment.sh" "$state" "$prefix"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
WINEDEBUG=-all,err+all wine "$@" 2>"$log"
status=$?
if [ "$status" -ne 0 ]; then
  echo "--- wine's errors (exit status $status):" >&2
  cat "$log" >&2
else
  grep -v '^[0-9a-f]*:err:' "$log" >&2 || true
fi
exit "$status"
