#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, the picture decoder against zlib, libpng and
# libjpeg-turbo built from Debian's source packages, and runs each target for
# a bounded time, two at a time. A crash, a leak, a timeout or too much
# memory fails the run and names the input that caused it.
#   fuzz.sh [TARGET...]      every target when none is named
#   fuzz.sh --fetch-sources  only fetch the libraries' sources (kept)
# In the environment: FUZZ_SECONDS per target (60), FUZZ_JOBS at once (2),
# FUZZ_RSS_MB (2048) and FUZZ_TIMEOUT seconds per input (20: a large picture
# takes seconds under the sanitizers on a busy machine).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}
rss_mb=${FUZZ_RSS_MB:-2048}
timeout=${FUZZ_TIMEOUT:-20}
build=$PWD/build-fuzz
sources=$build/sources

# apt-get source into the build folder, with a private package list made
# from the system's Debian entries as deb-src ones: nothing of the system's
# own configuration changes. Each library comes at the installed version, or
# else at the newest the archive still has of the same upstream release.
fetch_sources() {
  [ -f "$sources/.fetched" ] && return 0
  local apt=$sources/apt
  rm -rf "$sources" && mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  [ -f /etc/apt/sources.list.d/debian.sources ] &&
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/parts/debian.sources"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                 -o "APT::Sandbox::User=$(id -un)")
  touch "$apt/sources.list"
  apt-get "${options[@]}" -qq update || return 1
  local binary source installed upstream version
  for binary in zlib1g libpng16-16 libjpeg62-turbo; do
    source=$(dpkg-query -W -f='${source:Package}' "$binary")
    installed=$(dpkg-query -W -f='${source:Version}' "$binary")
    upstream=${installed%-*}
    local fetched=
    for version in "$installed" $(apt-cache "${options[@]}" showsrc "$source" |
        sed -n 's/^Version: //p' | grep -F "$upstream-" | sort -rV); do
      if (cd "$sources" && apt-get "${options[@]}" -qq source "$source=$version" >/dev/null 2>&1); then
        fetched=$version
        break
      fi
    done
    [ -n "$fetched" ] || return 1
    echo "fuzz: $source $fetched from Debian's sources (installed: $installed)"
  done
  touch "$sources/.fetched"
}

if [ "${1:-}" = --fetch-sources ]; then
  fetch_sources
  exit
fi

echo "=== fuzz build"
if ! fetch_sources; then
  echo "fuzz: NOTE apt-get source could not fetch zlib, libpng1.6 and libjpeg-turbo;" \
       "the decoder is fuzzed against the system's uninstrumented libraries" >&2
  rm -rf "$sources"
fi
cmake --preset fuzz -DPYRELUME_FUZZ_SOURCES="$sources" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/tests/fuzz/*_fuzz; do
    name=${program##*/}
    targets+=("${name%_fuzz}")
  done
fi

# The seed corpus in the tree is only read; what the fuzzer finds grows in
# the build folder and is kept for the next run. A crash found is kept only
# until the next run.
run_target() {
  local name=$1 found=$build/fuzz-corpus/$1 crashes=$build/fuzz-crashes/$1/
  rm -rf "$crashes" && mkdir -p "$found" "$crashes"
  "$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -rss_limit_mb="$rss_mb" \
    -timeout="$timeout" -artifact_prefix="$crashes" -print_final_stats=1 \
    "$found" "tests/fuzz/corpus/$name" >"$build/fuzz-logs/$name.log" 2>&1
}

mkdir -p "$build/fuzz-logs"
echo "=== fuzzing ${targets[*]}: ${seconds}s each, $jobs at a time"
started=$SECONDS
declare -A pids
failed=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
  pids[$name]=$!
done
for name in "${targets[@]}"; do
  wait "${pids[$name]}" || failed+=("$name")
done

for name in "${targets[@]}"; do
  log=$build/fuzz-logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
  printf 'fuzz: %-16s %10s runs  %s\n' "$name" "${runs:-?}" "${last:-no coverage line}"
done
echo "fuzz: ${#targets[@]} targets in $((SECONDS - started))s"

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "=== $name failed; its log, $build/fuzz-logs/$name.log, ends:" >&2
    tail -n 30 "$build/fuzz-logs/$name.log" >&2
    for input in "$build/fuzz-crashes/$name"/*; do
      [ -f "$input" ] || continue
      echo "fuzz: to replay:  $build/tests/fuzz/${name}_fuzz $input" >&2
      echo "fuzz: once mended, keep it as a regression case, which ctest replays:" >&2
      echo "        cp $input tests/fuzz/corpus/$name/ && git add tests/fuzz/corpus/$name" >&2
    done
  done
  exit 1
fi
