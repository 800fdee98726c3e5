#!/usr/bin/env bash
# The fresh-machine check must catch an installer that forgets a package the
# build used: the host's window header reads the RandR and Render headers.
#   fresh_machine_check_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
forgetful=$(mktemp)
trap 'rm -f "$forgetful"' EXIT
sed -E 's/\blibxrandr-dev\b//; s/\blibxrender-dev\b//' "$source_dir/tools/install-deps.sh" >"$forgetful"

status=0
output=$("$source_dir/tools/check-fresh-machine.sh" "$forgetful" "$build") || status=$?
echo "$output"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "the check gave status $status, not 1"
grep -q "^not installed by .*: libxrandr-dev (for /usr/include/X11/extensions/Xrandr.h)$" <<<"$output" ||
  fail "libxrandr-dev not named"
grep -q "^not installed by .*: libxrender-dev (for /usr/include/X11/extensions/Xrender.h)$" <<<"$output" ||
  fail "libxrender-dev not named"
[ "$(grep -c '^not installed' <<<"$output")" -eq 2 ] || fail "other packages named too"
echo "the check names exactly the two forgotten packages"
