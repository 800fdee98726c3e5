#!/usr/bin/env bash
# Makes or ends the one wine prefix that the Windows test programs share.
#   wine_fixture.sh start STATE_DIR PREFIX   a fresh prefix and a wine server kept up for the run
#   wine_fixture.sh stop STATE_DIR PREFIX    ends that prefix's wine server and its programs
# The display comes from the Xvfb fixture's STATE_DIR.
set -euo pipefail
action=$1
state=$2
prefix=$3
. "$(dirname "$0")/wine_environment.sh" "$state" "$prefix"
case "$action" in
start)
  # A prefix of an earlier run may hold settings that would change the tests.
  if [ -e "$prefix/system.reg" ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  # Where making a prefix is slow (the emulated 32-bit machine), a fresh one
  # made once beforehand is copied, before its server reads it.
  template=${WINE_PREFIX_TEMPLATE:-}
  [ -e "$template/system.reg" ] && cp -a "$template/." "$prefix/"
  # Kept up for the whole run; it must not hold the test runner's output open.
  wineserver -p >/dev/null 2>&1
  if [ ! -e "$template/system.reg" ] && ! wineboot --init >"$state/wineboot.log" 2>&1; then
    cat "$state/wineboot.log" >&2
    exit 1
  fi
  # Dialogs are laid out in MS Sans Serif, which wine has a font of its own
  # for, of Windows' widths; Debian's wine does not find it where
  # fonts-wine puts it, and lays them out in a wider stand-in.
  if [ -f /usr/share/wine/fonts/sserife.fon ]; then
    cp /usr/share/wine/fonts/sserife.fon "$prefix/drive_c/windows/Fonts/"
  fi
  # There is no window manager on the Xvfb: windows that wait for one to
  # acknowledge them would wait two seconds at every hide and move.
  if ! wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$state/wineboot.log" 2>&1; then
    cat "$state/wineboot.log" >&2
    exit 1
  fi
  ;;
stop)
  wineserver -k 2>/dev/null || true
  ;;
esac
