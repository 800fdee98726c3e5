#!/usr/bin/env bash
# Every test: installs what is missing, then builds and runs the test suite
# twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer),
# cross-compiles the module for 32- and 64-bit Windows and checks the files
# it makes, runs the 64-bit build's tests under wine, runs the fuzz targets
# for a bounded time (tools/fuzz.sh), and checks that the
# installer alone brings everything the builds used. ctest starts and stops
# its own Xvfb for the tests that need a display. The shipped 32-bit files
# (module, saver, installer) run their tests in an emulated machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

jobs=$(nproc)
# The programs that the builds and the tests execute, recorded as they run,
# for the fresh-machine check at the end.
executed=$(mktemp)
trap 'rm -f "$executed"' EXIT
record() { tools/record-executed.sh "$@"; }

for preset in default asan; do
  echo "=== $preset build"
  # The sanitizer run executes what the plain one does, and LeakSanitizer
  # cannot work under a tracer: only the plain run is recorded.
  if [ "$preset" = default ]; then run=(record "$executed"); else run=(); fi
  "${run[@]}" cmake --preset "$preset" >/dev/null
  "${run[@]}" cmake --build --preset "$preset" -j "$jobs"
  "${run[@]}" ctest --preset "$preset" -j "$jobs"
done

# The Windows builds make the module, the screen saver and the installer,
# and check their files: exports, imports, no debug information, and the
# resources read back out of them. The 64-bit build also runs: its tests
# drive the module, the Windows host, the saver and the installer under
# wine, on an Xvfb and in wine prefixes that ctest makes itself. Wine traces
# processes itself, so its run is recorded by sampling.
for preset in win32 win64; do
  echo "=== $preset cross build"
  record "$executed" cmake --preset "$preset" >/dev/null
  record "$executed" cmake --build --preset "$preset" -j "$jobs"
  record --sample "$executed" ctest --preset "$preset" -j "$jobs"
done
# The shipped 32-bit files, byte for byte, in an emulated machine (this
# kernel cannot run 32-bit programs): the fire's golden digests, the module
# loaded by name and driven through its exports, the Windows host, the
# dialog, the saver, and the installer with the saver it installs. What the
# machine is made of (kernel, root, a fresh wine prefix) is kept in a cache
# under a key of its contents. Making it runs apt, whose helpers depend on
# the machine, not on us (as with the fuzz sources below): it is not
# recorded.
echo "=== win32 tests in an emulated machine"
tools/run-win32-emulated.sh --prepare
record --sample "$executed" tools/run-win32-emulated.sh
# The parsers of outside bytes under libFuzzer, a minute each, two at a
# time; a crash fails the run. LeakSanitizer cannot work under a tracer, so
# this run is recorded by sampling.
# The libraries' sources come first, unrecorded: what apt runs besides
# itself (signature helpers, its hooks) depends on the machine, not on us.
echo "=== fuzz"
tools/fuzz.sh --fetch-sources || true
record --sample "$executed" tools/fuzz.sh
# Everything these builds read, load and run must come from the installer,
# so a fresh machine gets as far as this one did.
echo "=== fresh-machine check"
tools/check-fresh-machine.sh --executed "$executed" tools/install-deps.sh \
  build build-asan build-fuzz build-win32 build-win64 build-win32-tests
echo "all tests passed; for Windows: build-win32/pyrelume.qk4m, pyrelume.scr and pyrelume-setup.exe"
