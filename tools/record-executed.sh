#!/usr/bin/env bash
# Runs a command and adds to LIST the path of every program that it and its
# children executed, for the fresh-machine check: what a run really started,
# rather than what anyone remembered to write down.
#   record-executed.sh LIST COMMAND...            every execve, through strace
#   record-executed.sh --sample LIST COMMAND...   for commands that cannot run
#       under ptrace (wine uses it itself; LeakSanitizer stops the world with
#       it): the programs of the command's process tree, read from /proc
#       every tenth of a second, which sees every program that lives longer.
# A script's interpreter counts as executed too. Exits with COMMAND's status.
set -uo pipefail

sample=0
if [ "${1:-}" = "--sample" ]; then
  sample=1
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--sample] LIST COMMAND..." >&2
  exit 2
fi
list=$1
shift
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT

# Every process below PID, PID itself included, into the array tree; with
# builtins only, so that a sample takes little time.
descendants() {
  tree=("$1")
  local i=0 task kids
  while [ "$i" -lt "${#tree[@]}" ]; do
    for task in /proc/"${tree[$i]}"/task/*/children; do
      # The list ends without a newline, so read reports an end of file.
      kids=()
      read -ra kids 2>/dev/null <"$task"
      tree+=(${kids[@]+"${kids[@]}"})
    done
    i=$((i + 1))
  done
}

if [ "$sample" -eq 1 ]; then
  "$@" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    descendants "$pid"
    tree=("${tree[@]/#//proc/}")
    readlink "${tree[@]/%//exe}" >>"$raw" 2>/dev/null
    sleep 0.1
  done
  wait "$pid"
  status=$?
else
  # Only execve stops the traced processes (seccomp-bpf), so the run keeps
  # its speed; paths are printed whole.
  strace -f -qq --seccomp-bpf -e trace=execve -e signal=none -s 4096 -o "$raw.trace" -- "$@"
  status=$?
  # A successful execve ends "= 0", on its own line or on the line that
  # resumes it after another process's event came between.
  awk '
    / execve\("/ {
      path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
      if ($0 ~ /= 0$/) print path; else pending[$1] = path
      next
    }
    /<\.\.\. execve resumed>/ && /= 0$/ && ($1 in pending) { print pending[$1]; delete pending[$1] }
  ' "$raw.trace" >"$raw"
  rm -f "$raw.trace"
fi

# Absolute paths only: a relative one was found from the command's own
# folder, so it is the project's. A script names its interpreter.
sort -u "$raw" | while IFS= read -r path; do
  case "$path" in /*) ;; *) continue ;; esac
  echo "$path"
  if [ -f "$path" ] && [ "$(head -c 2 "$path" 2>/dev/null)" = '#!' ]; then
    head -n 1 "$path" | sed -E 's/^#! *//; s/[ \t].*//'
  fi
done | sort -u >>"$list"
exit "$status"
