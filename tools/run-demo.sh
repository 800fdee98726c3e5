#!/usr/bin/env bash
# Installs what is missing, builds the module and the host, and runs it.
#
# With a display: the fire burns your real desktop, full screen; Escape ends
# it. Extra arguments go to the host (e.g. --window 1280x720 --seconds 30).
#
# Without one (or with --headless): starts a private virtual screen, paints
# our default desktop picture on it, renders the frames off screen and
# writes them as PNG files (and a video when ffmpeg is installed).
#   FRAMES (600), FRAME_TIME (1/60 s), SIZE (1024x768), OUT (out/) tune it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-demo}
out=${OUT:-$root/out}
frames=${FRAMES:-600}
frame_time=${FRAME_TIME:-0.0166666666666667}
size=${SIZE:-1024x768}

headless=0
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi

if [ -x "$root/tools/install-deps.sh" ]; then
  "$root/tools/install-deps.sh"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPYRELUME_TESTS=OFF -DPYRELUME_BENCH=OFF >/dev/null
cmake --build "$build" --target pyrelume pyrelume-host
host="$build/pyrelume-host"

if [ "$headless" = 0 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$host" "$@"
fi

# A screen of our own, kept from resetting (and losing its picture) when
# the painter disconnects; stopped by its own process id on exit.
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "${config:-}" ]; then rm -rf "$config"; fi
}
trap cleanup EXIT
for number in $(seq 120 180); do
  [ -e "/tmp/.X${number}-lock" ] && continue
  [ -e "/tmp/.X11-unix/X${number}" ] && continue
  Xvfb ":${number}" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    if DISPLAY=":${number}" xdpyinfo >/dev/null 2>&1; then break 2; fi
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
if [ -z "$xvfb_pid" ]; then
  echo "run-demo: could not start Xvfb" >&2
  exit 1
fi
export DISPLAY=":${number}"

# The demo's own settings, never the user's: a burner every 5 to 6 seconds
# and fast fronts, so a short run shows plenty of fire.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config

"$host" --paint-desktop
rm -rf "$out/frames"
video=()
if command -v ffmpeg >/dev/null 2>&1; then video=(--video "$out/pyrelume.mp4"); fi
"$host" --headless --frames "$frames" --frame-time "$frame_time" --out "$out/frames" \
  --setting BurnDelay=2 --setting BurnSpeed=70 "${video[@]}" "$@"
echo "run-demo: open $out/frames/ (frame_0000.png is the first frame)"
