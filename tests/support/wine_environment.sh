# Sourced by the wine scripts: the environment every Windows test program
# runs in. Arguments: the Xvfb fixture's STATE_DIR (or the Xorg dummy
# fixture's), and the wine prefix.
if [ -f "$1/xvfb.display" ]; then DISPLAY=$(cat "$1/xvfb.display"); else DISPLAY=$(cat "$1/xorg.display"); fi
WINEPREFIX=$2
# 64-bit unless the caller names win32, as the 32-bit test build does.
WINEARCH=${WINEARCH:-win64}
# Quiet, without the offers to fetch .NET and HTML parts that cannot be
# fetched here, and with no browser for the dialog's pages to start.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winebrowser.exe=d"
export DISPLAY WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
