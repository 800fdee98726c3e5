#!/usr/bin/env bash
# The platform layer is in a process once: every function and variable it
# defines is defined by the platform library and by neither the host nor the
# module, which link it. Inline code and templates, which each file may
# carry (weak symbols), are not the platform's own.
#   platform_once.sh PLATFORM_LIBRARY PROGRAM_OR_MODULE...
set -euo pipefail
library=$1
shift
strong() { nm --defined-only --format=posix "$@" | awk '$2 ~ /^[TtDdBbRr]$/ { print $1 }' | grep -vxE '__bss_start|_edata|_end|_init|_fini' | sort -u; }
own=$(mktemp)
trap 'rm -f "$own"' EXIT
nm -D --defined-only --format=posix "$library" | awk '$2 ~ /^[TDBR]$/ { print $1 }' | sort -u >"$own"
# Without these the check would hold of any library.
for name in RegQueryValueExA GetDC handOverDesktop readPictureFile runSettingValue; do
  grep -q "$name" "$own" || { echo "$library does not define $name" >&2; exit 1; }
done
status=0
for file in "$@"; do
  twice=$(comm -12 "$own" <(strong "$file"))
  if [ -n "$twice" ]; then
    echo "$file defines the platform's own:" >&2
    echo "$twice" | head -20 >&2
    status=1
  fi
done
exit $status
