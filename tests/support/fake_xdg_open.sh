#!/bin/sh
# Stands in for xdg-open in tests: notes each request as one line, the
# number of arguments and then the first, in $PYRELUME_OPEN_LOG.
printf '%s %s\n' "$#" "$1" >>"$PYRELUME_OPEN_LOG"
