#!/usr/bin/env bash
# Runs a command on the X server that a test fixture started; the fixture
# wrote that server's display name into DISPLAY_FILE.
#   with_display.sh DISPLAY_FILE COMMAND...
set -euo pipefail
display_file=$1
shift
DISPLAY=$(cat "$display_file")
export DISPLAY
exec "$@"
