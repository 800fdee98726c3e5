#!/usr/bin/env bash
# The fresh-machine check must catch an installer that forgets a package the
# build used, whichever way the use shows:
#   - the host's window library, whose header the host reads and whose
#     shared library it loads; no other package brings it;
#   - xmllint, which only a recorded run shows: the tests execute it, nothing
#     the build reads or loads comes from it, and no other package needs its
#     package (file, which the packaging step executes, comes with lintian).
#   fresh_machine_check_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Runs the check with an installer that lacks PACKAGE; the remaining
# arguments go to the check before the installer.
check_without() {
  local package=$1
  shift
  sed -E "s/(^|[[:space:]])$package([[:space:]]|\$)/\\1\\2/" "$source_dir/tools/install-deps.sh" \
    >"$work/forgetful"
  status=0
  output=$("$source_dir/tools/check-fresh-machine.sh" "$@" "$work/forgetful" "$build") || status=$?
  echo "$output"
  [ "$status" -eq 1 ] || fail "without $package the check gave status $status, not 1"
}

check_without libglfw3-dev
grep -q "^not installed by .*: libglfw3-dev (for /usr/include/GLFW/glfw3.h)$" <<<"$output" ||
  fail "libglfw3-dev not named"
grep -q "^not installed by .*: libglfw3 (for /.*/libglfw\.so\.3)$" <<<"$output" ||
  fail "libglfw3 not named"
[ "$(grep -c '^not installed' <<<"$output")" -eq 2 ] || fail "other packages named too"

# Both ways of recording, where this run may trace at all: a run that is
# itself traced cannot trace its children again.
modes=(--sample)
[ "$(awk '/^TracerPid:/ { print $2 }' /proc/self/status)" = 0 ] && modes+=(--trace)
for mode in "${modes[@]}"; do
  : >"$work/executed"
  args=("$work/executed")
  [ "$mode" = --sample ] && args=(--sample "$work/executed")
  # Long enough for a sample to see it: xmllint reads until its input ends.
  "$source_dir/tools/record-executed.sh" "${args[@]}" \
    bash -c '{ sleep 0.5; echo "<text/>"; } | xmllint - >/dev/null'
  grep -qx "$(command -v xmllint)" "$work/executed" || fail "$mode did not record xmllint"
  check_without libxml2-utils --executed "$work/executed"
  grep -q "^not installed by .*: libxml2-utils (for /.*bin/xmllint)$" <<<"$output" ||
    fail "libxml2-utils not named ($mode)"
  [ "$(grep -c '^not installed' <<<"$output")" -eq 1 ] || fail "other packages named too ($mode)"
done
echo "the check names exactly the forgotten packages, from what was read, loaded and executed"
