#!/usr/bin/env bash
# Every test: installs what is missing, then builds and runs the test suite
# twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer),
# cross-compiles the module for 32- and 64-bit Windows and checks the files
# it makes, runs the 64-bit build's tests under wine, and checks that the
# installer alone brings everything the builds used. ctest starts and stops
# its own Xvfb for the tests that need a display. PYRELUME_EMU32=1 adds the
# 32-bit build's fire tests, run in an emulated machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

jobs=$(nproc)
for preset in default asan; do
  echo "=== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The Windows builds check their own files: exports, imports, no debug
# information, and the resources read back out of the module. The 64-bit
# build also runs: its tests drive the module and the Windows host under
# wine, on an Xvfb and in a wine prefix that ctest makes itself.
for preset in win32 win64; do
  echo "=== $preset cross build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The shipped 32-bit files run only in an emulated machine, which takes
# minutes more: on request, the fire's golden digests there.
if [ "${PYRELUME_EMU32:-0}" = 1 ]; then
  echo "=== win32 tests in an emulated machine"
  tools/run-win32-emulated.sh -R 'fire_|sparks|warp|burners'
fi
# Everything these builds read and load must come from the installer, so a
# fresh machine gets as far as this one did.
echo "=== fresh-machine check"
tools/check-fresh-machine.sh tools/install-deps.sh build build-asan build-win32 build-win64
echo "all tests passed; Windows module: build-win32/pyrelume.qk4m"
