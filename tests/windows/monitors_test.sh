#!/usr/bin/env bash
# The screen saver over three monitors under wine, on the Xorg dummy
# fixture: once with the primary monitor right of another (the virtual
# screen starts at a negative x), once with it on the left. A prefix of its
# own, made afresh, since wine keeps the monitors' layout in its prefix.
#   monitors_test.sh XORG_STATE_DIR PREFIX TEST_PROGRAM
# Exits 77, to be counted as skipped, where the fixture could not start Xorg.
set -euo pipefail
state=$1
prefix=$2
program=$3
[ -f "$state/xorg.display" ] || { echo "no Xorg with the dummy driver here (needs root)"; exit 77; }
. "$(dirname "$0")/../support/wine_environment.sh" "$state" "$prefix"

wineserver -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
wineboot --init >"$state/monitors-wineboot.log" 2>&1 || { cat "$state/monitors-wineboot.log" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The monitors as the fixture laid them out, and the prefix gone, whatever happens.
trap 'xrandr --output DUMMY0 --primary; wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT

# DUMMY1 is right of DUMMY0; DUMMY0 is the left one.
for layout in right:DUMMY1 left:DUMMY0; do
  echo "--- the primary monitor on the ${layout%%:*}"
  xrandr --output "${layout#*:}" --primary
  # Wine reads the outputs as the server last found them, without asking
  # it to look again; the dummy driver's fresh outputs read as disconnected
  # until something has, and wine then sees the primary monitor alone. A
  # plain query looks again.
  xrandr >/dev/null
  PYRELUME_PRIMARY_AT=${layout%%:*} WINEDEBUG=-all wine "$program"
  wineserver -w
done
