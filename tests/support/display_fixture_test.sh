#!/usr/bin/env bash
# The display fixtures must run the tests on their own server, never on a
# stranger's that answers on the same number: a server in another mount
# namespace (a container's, with a /tmp of its own) shares our network
# namespace, so its abstract socket holds a number whose lock and socket
# files we cannot see. The stranger here is one whose files are removed.
#   display_fixture_test.sh SUPPORT_DIR
set -euo pipefail
support=$1
work=$(mktemp -d)
stranger=""
cleanup() {
  [ -z "$stranger" ] || kill "$stranger" 2>/dev/null || true
  "$support/xvfb_fixture.sh" stop "$work/state" || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The stranger takes the number that the fixture would take next, and has
# a screen of another size.
"$support/xvfb_fixture.sh" start "$work/probe"
taken=$(sed 's/^://' "$work/probe/xvfb.display")
"$support/xvfb_fixture.sh" stop "$work/probe"
Xvfb ":$taken" -screen 0 640x480x24 -nolisten tcp 2>/dev/null &
stranger=$!
for _ in $(seq 1 100); do DISPLAY=:$taken xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=:$taken xdpyinfo >/dev/null 2>&1 || fail "the stranger's server did not start"
rm -f "/tmp/.X11-unix/X$taken" "/tmp/.X$taken-lock"
DISPLAY=:$taken xdpyinfo >/dev/null 2>&1 || fail "the stranger answers no more without its files"

"$support/xvfb_fixture.sh" start "$work/state"
ours=$(cat "$work/state/xvfb.display")
[ "$ours" != ":$taken" ] || fail "the fixture took the stranger's display :$taken"
DISPLAY=$ours xdpyinfo | grep -c 'dimensions: *1024x768 pixels' >/dev/null ||
  fail "the server on $ours is not the fixture's"
echo "the fixture runs its own server on $ours beside a stranger's on :$taken"
