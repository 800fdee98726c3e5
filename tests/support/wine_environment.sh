# Sourced by the wine scripts: the environment every Windows test program
# runs in. Arguments: the Xvfb fixture's STATE_DIR, and the wine prefix.
DISPLAY=$(cat "$1/xvfb.display")
WINEPREFIX=$2
WINEARCH=win64
# Quiet, and without the offers to fetch .NET and HTML parts that cannot be
# fetched here.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
