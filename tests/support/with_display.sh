#!/usr/bin/env bash
# Runs a command on the X server that a test fixture started; the fixture
# wrote that server's display name into DISPLAY_FILE.
#   with_display.sh DISPLAY_FILE COMMAND...
set -euo pipefail
display_file=$1
shift
if [ ! -f "$display_file" ]; then
  # Status 77: tests that may be skipped on this machine say so to ctest.
  echo "no X server was started for this test (the fixture said why)" >&2
  exit 77
fi
DISPLAY=$(cat "$display_file")
export DISPLAY
exec "$@"
