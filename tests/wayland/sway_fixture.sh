#!/usr/bin/env bash
# Starts or stops a headless sway with two outputs of different sizes, the
# second at scale 2, run as the unprivileged user the saver tests use (sway
# refuses root), with a runtime folder of its own under /tmp (the build
# tree's file system may hold no sockets). It renders with pixman: no
# render device is needed.
#   sway_fixture.sh start STATE_DIR   starts it, waits until both outputs are laid out
#   sway_fixture.sh stop STATE_DIR    ends that sway by its own process id
# STATE_DIR/sway.env then holds the user and the variables its clients need.
set -euo pipefail
action=$1
state=$2
user=pyrelume-saver
mkdir -p "$state"
chmod 755 "$state"

stop_sway() {
  if [ -f "$state/sway.pid" ]; then
    kill "$(cat "$state/sway.pid")" 2>/dev/null || true
    rm -f "$state/sway.pid" "$state/sway.env"
  fi
  if [ -f "$state/sway.runtime" ]; then
    rm -rf "$(cat "$state/sway.runtime")"
    rm -f "$state/sway.runtime"
  fi
}

# Both outputs there at their modes and scales.
laid_out() {
  local outputs
  outputs=$(setpriv --reuid="$user" --regid="$user" --clear-groups env XDG_RUNTIME_DIR="$runtime" \
    SWAYSOCK="$1" swaymsg -r -t get_outputs 2>/dev/null) || return 1
  grep -q '"width": 640' <<<"$outputs" && grep -q '"scale": 2.0' <<<"$outputs" && grep -q '"width": 800' <<<"$outputs"
}

case "$action" in
start)
  if [ "$(id -u)" -ne 0 ]; then
    rm -f "$state/sway.env"
    echo "sway_fixture: making the saver's user needs root; the Wayland tests will be skipped" >&2
    exit 0
  fi
  stop_sway
  getent passwd "$user" >/dev/null ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  runtime=$(mktemp -d /tmp/pyrelume-sway-XXXXXX)
  echo "$runtime" >"$state/sway.runtime"
  chown "$user" "$runtime"
  cat >"$state/sway.config" <<'CONFIG'
output HEADLESS-1 mode 800x600 position 0 0 scale 1
output HEADLESS-2 mode 640x480 position 800 0 scale 2
CONFIG
  env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=2 \
    setpriv --reuid="$user" --regid="$user" --clear-groups sway -c "$state/sway.config" >"$state/sway.log" 2>&1 &
  echo $! >"$state/sway.pid"
  for _ in $(seq 1 600); do
    kill -0 "$(cat "$state/sway.pid")" 2>/dev/null || break
    socket=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
    display=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1 || true)
    if [ -n "$socket" ] && [ -n "$display" ] && laid_out "$socket"; then
      printf 'USER=%s\nXDG_RUNTIME_DIR=%s\nWAYLAND_DISPLAY=%s\nSWAYSOCK=%s\n' "$user" "$runtime" \
        "$display" "$socket" >"$state/sway.env"
      exit 0
    fi
    sleep 0.1
  done
  stop_sway
  echo "sway_fixture: headless sway did not come up (see $state/sway.log)" >&2
  exit 1
  ;;
stop)
  stop_sway
  ;;
esac
