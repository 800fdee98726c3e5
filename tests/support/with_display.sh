#!/usr/bin/env bash
# Runs a command on the shared Xvfb started by the test fixture.
set -euo pipefail
state=$1
shift
DISPLAY=$(cat "$state/xvfb.display")
export DISPLAY
exec "$@"
