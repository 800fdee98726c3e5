#!/usr/bin/env bash
# The screen saver on the secure saver's desktop: the test program runs on
# a wine desktop named "Screen-saver", which is a window of its own on the
# display, and starts the saver there. Wine's explorer gives back no exit
# status, so the program's result comes back as GoogleTest's report.
#   secure_saver_test.sh STATE_DIR PREFIX TEST_PROGRAM
set -uo pipefail
state=$1
prefix=$2
program=$3
. "$(dirname "$0")/../support/wine_environment.sh" "$state" "$prefix"
report=$(mktemp --suffix=.xml)
trap 'rm -f "$report"' EXIT
rm -f "$report"
# Smaller than the display, so that the saver must take its own desktop's size.
wine explorer /desktop=Screen-saver,800x600 "$program" --gtest_output="xml:$(winepath -w "$report")"
[ -s "$report" ] || { echo "FAILED: the test program left no report" >&2; exit 1; }
grep -q '<testsuites tests="1" failures="0" disabled="0" errors="0"' "$report" && exit 0
grep -o '<failure message="[^"]*"' "$report" | sed 's/&#x0A;/\n/g' >&2
echo "FAILED: see above" >&2
exit 1
