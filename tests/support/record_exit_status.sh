#!/bin/sh
# Runs a program as a saver daemon's hack and appends how it ended to a
# file, after what it said on stderr: the daemon itself never reports it.
# SIGTERM and SIGINT, which the daemon sends this script, go on to it.
#   record_exit_status.sh FILE PROGRAM ARGUMENTS...
file=$1
shift
"$@" 2>>"$file" &
child=$!
passed=
trap 'passed=1; kill -TERM $child' TERM
trap 'passed=1; kill -INT $child' INT
wait $child
status=$?
# A passed signal ends the wait early; the program's own end comes after.
if [ -n "$passed" ] && [ $status -gt 128 ]; then
  wait $child
  status=$?
fi
echo "exit $status" >>"$file"
