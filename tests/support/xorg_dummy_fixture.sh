#!/usr/bin/env bash
# Starts or stops an Xorg server with the dummy video driver, whose video
# outputs act as monitors: three of them, of three sizes, laid out so that
# part of the root is shown by none. Xvfb has a single output and cannot
# show this. Xorg runs without a console and needs root.
#   xorg_dummy_fixture.sh start STATE_DIR   starts it on a free display, waits until it answers
#   xorg_dummy_fixture.sh stop STATE_DIR    kills that Xorg by its own process id
set -euo pipefail
action=$1
state=$2
mkdir -p "$state"
. "$(dirname "$0")/recorded_server.sh"

# DUMMY0 1280x800 at the top left, DUMMY1 1024x768 beside it, DUMMY2
# 800x600 below the first: a 2304x1400 root.
layout() {
  xrandr --output DUMMY0 --mode 1280x800 --pos 0x0 &&
    xrandr --addmode DUMMY1 1024x768 && xrandr --output DUMMY1 --mode 1024x768 --pos 1280x0 &&
    xrandr --addmode DUMMY2 800x600 && xrandr --output DUMMY2 --mode 800x600 --pos 0x800
}

case "$action" in
start)
  if [ "$(id -u)" -ne 0 ]; then
    rm -f "$state/xorg.display"
    echo "xorg_dummy_fixture: Xorg without a console needs root; the tests on it will be skipped" >&2
    exit 0
  fi
  recorded_server_answers xorg && exit 0
  stop_recorded_server xorg
  # Room for a 4096x2304 root; no input devices to look for.
  cat >"$state/xorg.conf" <<'EOF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2304
  EndSubSection
EndSection
EOF
  # -noreset: tests connect and leave all the time; -sharevts and
  # -novtswitch: there is no console to take over.
  if start_recorded_server xorg 600 Xorg -config "$state/xorg.conf" -logfile "$state/xorg.log" \
    -nolisten tcp -noreset -sharevts -novtswitch; then
    DISPLAY=$(cat "$state/xorg.display") layout && exit 0
    stop_recorded_server xorg
    echo "xorg_dummy_fixture: cannot lay out the monitors" >&2
    exit 1
  fi
  echo "could not start Xorg with the dummy driver (see $state/xorg.out)" >&2
  exit 1
  ;;
stop)
  stop_recorded_server xorg
  ;;
esac
