#!/usr/bin/env bash
# The Windows installer in a wine prefix of its own, made afresh: a silent
# install puts the saver in the system folder, where Windows lists savers,
# and the module and the help page where the module's Help button looks (the
# saver and the module the very files built beside the installer), with the
# module's path recorded, an uninstall entry and the saver made the current
# one; the installed saver runs from there until a pointer move ends it; a
# silent uninstall leaves no file, no record and no entry, and the user's
# settings as they were.
#   installer_test.sh STATE_DIR PREFIX SETUP DEFINES HELP_PAGE SAVER_TEST
# STATE_DIR is the Xvfb fixture's; DEFINES the installer's product.nsh.
set -euo pipefail
state=$1
prefix=$2
setup=$3
defines=$4
help_page=$5
saver_test=$6
. "$(dirname "$0")/../support/wine_environment.sh" "$state" "$prefix"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
define() { sed -n "s/^!define $1 \"\(.*\)\"\$/\1/p" "$defines"; }
folder=$(define INSTALL_FOLDER)
# The system folder of a 64-bit installer in a 64-bit prefix, as of a
# 32-bit one in a 32-bit prefix.
system_folder='C:\windows\system32'
saver="$system_folder\\$(define SAVER_FILE)"
record_key="HKLM\\$(define RECORD_KEY)"
help="$folder\\$(define HELP_FILE)"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(define PRODUCT_NAME)"
settings_key="HKCU\\Software\\$(define MAKER_NAME)\\$(define PRODUCT_NAME)"
desktop_key='HKCU\Control Panel\Desktop'

# Every wine step runs to its end, including what it started (the
# uninstaller runs on from a copy of itself).
run() {
  wine "$@" || return $?
  wineserver -w
}
# Wine finds each part of a Windows path whatever its case, as Windows does.
windows_path_exists() { [ -e "$(winepath -u "$1" 2>/dev/null)" ]; }
# The installed folder's files, one a line.
installed_files() {
  windows_path_exists "$folder" && ls -A "$(winepath -u "$folder")" | sort
  true
}

wineserver -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
# Where making a prefix is slow (the emulated 32-bit machine), a fresh one
# made once beforehand is copied.
if [ -e "${WINE_PREFIX_TEMPLATE:-}/system.reg" ]; then
  cp -a "$WINE_PREFIX_TEMPLATE/." "$prefix/"
else
  wineboot --init >"$state/installer-wineboot.log" 2>&1 || { cat "$state/installer-wineboot.log" >&2; fail "wineboot"; }
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
# Every process of this prefix, and so every window it showed, ends with
# the test: the next test on the display must find the screen clear.
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$prefix"' EXIT

echo "--- silent install"
run "$setup" /S || fail "the installer ended with $?"
expected=$(printf '%s\n' pyrelume.qk4m "$(define HELP_FILE)" uninstall.exe | sort)
[ "$(installed_files)" = "$expected" ] || fail "installed files: $(installed_files | tr '\n' ' ')"
windows_path_exists "$help" || fail "the dialog's help page $help is missing"
help_unix=$(winepath -u "$help" 2>/dev/null)
cmp -s "$help_unix" "$help_page" || fail "$help is not the help page"
windows_path_exists "$saver" || fail "no $saver, where Windows lists screen savers"
# The installer carries the very files built beside it.
shipped=$(dirname "$setup")
cmp -s "$(winepath -u "$saver" 2>/dev/null)" "$shipped/pyrelume.scr" || fail "$saver is not the built saver"
cmp -s "$(winepath -u "$folder\\pyrelume.qk4m" 2>/dev/null)" "$shipped/pyrelume.qk4m" ||
  fail "the installed module is not the built one"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
recorded=$(wine reg query "$record_key" /v "$(define RECORD_VALUE)" 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ -n "$recorded" ] && [ "$(winepath -u "$recorded")" = "$(winepath -u "$folder\\pyrelume.qk4m")" ] ||
  fail "the recorded module is \"$recorded\""
current=$(wine reg query "$desktop_key" /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ -n "$current" ] && [ "$(winepath -u "$current")" = "$(winepath -u "$saver")" ] ||
  fail "the current screen saver is \"$current\", not $saver"

echo "--- the installed saver, full screen"
PYRELUME_SAVER="$saver" WINEDEBUG=-all wine "$saver_test" \
  --gtest_filter='FullScreenRun.ShowsTheDesktopLinedUpThenFire:FullScreenRun.APointerMove*' ||
  fail "the installed saver"
wineserver -w
echo "--- the installed saver, full screen, with the record gone: the fixed folder"
wine reg delete "$record_key" /v "$(define RECORD_VALUE)" /f >/dev/null 2>&1
PYRELUME_SAVER="$saver" WINEDEBUG=-all wine "$saver_test" \
  --gtest_filter=FullScreenRun.ShowsTheDesktopLinedUpThenFire || fail "the installed saver without its record"
wineserver -w

echo "--- silent uninstall"
wine reg add "$settings_key" /v BurnDelay /t REG_DWORD /d 7 /f >/dev/null 2>&1
run "$folder\\uninstall.exe" /S || fail "the uninstaller ended with $?"
[ -z "$(installed_files)" ] || fail "left behind: $(installed_files | tr '\n' ' ')"
windows_path_exists "$saver" && fail "$saver is left"
wine reg query "$record_key" >/dev/null 2>&1 && fail "the record $record_key is left"
windows_path_exists "$folder" && fail "the folder $folder is left"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is left"
wine reg query "$desktop_key" /v SCRNSAVE.EXE >/dev/null 2>&1 && fail "SCRNSAVE.EXE still names the saver"
wine reg query "$settings_key" /v BurnDelay 2>/dev/null | grep -q 0x7 || fail "the user's settings went"
echo "installer: installed, ran and uninstalled cleanly"
