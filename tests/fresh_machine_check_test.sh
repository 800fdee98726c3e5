#!/usr/bin/env bash
# The fresh-machine check must catch an installer that forgets a package the
# build used: the host's window library, whose header the host reads and
# whose shared library it loads; no other package brings it.
#   fresh_machine_check_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
forgetful=$(mktemp)
trap 'rm -f "$forgetful"' EXIT
sed -E 's/\blibglfw3-dev\b//' "$source_dir/tools/install-deps.sh" >"$forgetful"

status=0
output=$("$source_dir/tools/check-fresh-machine.sh" "$forgetful" "$build") || status=$?
echo "$output"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "the check gave status $status, not 1"
grep -q "^not installed by .*: libglfw3-dev (for /usr/include/GLFW/glfw3.h)$" <<<"$output" ||
  fail "libglfw3-dev not named"
grep -q "^not installed by .*: libglfw3 (for /.*/libglfw\.so\.3)$" <<<"$output" ||
  fail "libglfw3 not named"
[ "$(grep -c '^not installed' <<<"$output")" -eq 2 ] || fail "other packages named too"
echo "the check names exactly the forgotten package and the library it brings"
