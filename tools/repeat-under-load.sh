#!/usr/bin/env bash
# Runs ctest's tests that drive windows and daemons again and again while
# every core spins, to find the ones that pass only when the machine is
# idle. Each round's failures go to the log; the spinners end with the script.
#   repeat-under-load.sh BUILD_FOLDER ROUNDS MINUTES [CTEST_REGEX] > LOG
# Stops after ROUNDS rounds or once MINUTES have passed, whichever is first.
# SPINNERS=0 in the environment when another run already spins the cores;
# KEEP=FOLDER keeps each failed round's whole output there.
set -uo pipefail
build=$1
rounds=$2
minutes=$3
regex=${4:-'desktop_capture_test|desktop_image_test|settings_dialog_test|host_|saver_daemon|layer_draw|module_lifecycle|wine_'}

spinners=()
for _ in $(seq "${SPINNERS:-$(nproc)}"); do
  (while :; do :; done) &
  spinners+=($!)
done
trap 'kill "${spinners[@]}" 2>/dev/null' EXIT

end=$((SECONDS + minutes * 60))
for round in $(seq "$rounds"); do
  [ "$SECONDS" -ge "$end" ] && { echo "stopped after $((round - 1)) rounds: time up"; break; }
  started=$SECONDS
  load=$(cut -d' ' -f1 /proc/loadavg)
  output=$(cd "$build" && ctest -R "$regex" -j4 --timeout 900 --output-on-failure 2>&1)
  status=$?
  failed=$(printf '%s\n' "$output" | sed -En 's/^[[:space:]]*[0-9]+ - ([^ ]+) .*/\1/p' | tr '\n' ' ')
  echo "round $round: $((SECONDS - started))s at load $load; failed: ${failed:-none}"
  if [ "$status" -ne 0 ]; then
    [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && printf '%s\n' "$output" >"$KEEP/round-$round.txt"
    printf '%s\n' "$output" | tr -d '\r' | grep -E '^\[  FAILED|Failure|Expected|actual|Which is|Skipped' | head -20 | sed 's/^/    /'
  fi
done
