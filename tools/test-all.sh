#!/usr/bin/env bash
# Every test: installs what is missing, then builds and runs the test suite
# twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer),
# cross-compiles the module for 32- and 64-bit Windows and checks the files
# it makes, runs the 64-bit build's tests under wine, and checks that the
# installer alone brings everything the builds used. ctest starts and stops
# its own Xvfb for the tests that need a display.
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

# The Windows builds make the module, the screen saver and the installer,
# and check their files: exports, imports, no debug information, and the
# resources read back out of them. The 64-bit build also runs: its tests
# drive the module, the Windows host, the saver and the installer under
# wine, on an Xvfb and in wine prefixes that ctest makes itself.
for preset in win32 win64; do
  echo "=== $preset cross build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# Everything these builds read and load must come from the installer, so a
# fresh machine gets as far as this one did.
echo "=== fresh-machine check"
tools/check-fresh-machine.sh tools/install-deps.sh build build-asan build-win32 build-win64
echo "all tests passed; for Windows: build-win32/pyrelume.qk4m, pyrelume.scr and pyrelume-setup.exe"
