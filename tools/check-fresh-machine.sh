#!/usr/bin/env bash
# Fresh-machine check: would the installer alone bring everything that these
# builds used? A warm machine hides a missing install step, so this reads
# what the builds really touched instead of what happens to be installed:
#   - every system header the compiler read (ninja's dependency log),
#   - every shared library the built programs and modules load (ldd),
#   - the programs that the build, the tests and the demo run.
# Each must belong to a package that the installer names, that those pull
# in through Depends, or that the system marks essential or required.
#   check-fresh-machine.sh INSTALLER BUILD_DIR...
# Exit 0 when nothing is missing; 1 naming each missing package.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 INSTALLER BUILD_DIR..." >&2
  exit 2
fi
installer=$1
shift

# Programs run by tools/, the tests and the demo, beyond the compilers that
# the builds' own records name.
programs=(cmake ninja ctest Xvfb xdpyinfo ffmpeg objdump nm ldd
          i686-w64-mingw32-g++ x86_64-w64-mingw32-g++ x86_64-w64-mingw32-g++-posix
          i686-w64-mingw32-windres x86_64-w64-mingw32-windres
          cpack dpkg-deb dpkg-shlibdeps gzip groff desktop-file-validate
          wine wineboot wineserver winepath makensis)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ]; }

for build in "$@"; do
  if [ ! -f "$build/build.ninja" ]; then
    echo "check-fresh-machine: $build is not a built ninja folder" >&2
    exit 2
  fi
  ninja -C "$build" -t deps | awk '$1 ~ /^\/usr\// && $1 !~ /^\/usr\/local\// { print $1 }'
  while IFS= read -r -d '' file; do
    is_elf "$file" || continue
    ldd "$file" 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'
  done < <(find "$build" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
done | sort -u >"$work/files"
for program in "${programs[@]}"; do
  path=$(command -v "$program" 2>/dev/null) || { echo "missing-program:$program"; continue; }
  echo "$path"
done >>"$work/files"

# Each file under every name dpkg may know it by: as used, resolved, and
# with or without the /usr prefix (merged /usr).
while IFS= read -r file; do
  case "$file" in missing-program:*) continue ;; esac
  for name in "$file" "$(realpath -m "$file")"; do
    printf '%s\t%s\n' "$file" "$name"
    case "$name" in
      /usr/lib/* | /usr/bin/* | /usr/sbin/*) printf '%s\t%s\n' "$file" "${name#/usr}" ;;
      /lib/* | /bin/* | /sbin/*) printf '%s\t%s\n' "$file" "/usr$name" ;;
    esac
  done
done <"$work/files" | sort -u >"$work/names"

# dpkg -S answers "pkg[:arch][, pkg...]: path" for every name it knows.
# (It fails for the names it does not know; those simply give no line.)
{ cut -f2 "$work/names" | sort -u | xargs -r dpkg -S 2>/dev/null || true; } |
  awk -F': ' '{ n = split($1, owners, ", "); for (i = 1; i <= n; i++) { sub(/:.*/, "", owners[i]); print $2 "\t" owners[i] } }' |
  sort -u >"$work/owners"

# What the installer brings: its packages and everything they depend on.
mapfile -t named < <(bash "$installer" --list)
{
  printf '%s\n' "${named[@]}"
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${named[@]}" 2>/dev/null |
    sed -E 's/^ *\|?(Pre)?Depends: //; s/^ +//' | tr -d '<>' | sed 's/:.*//'
  dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' |
    awk '$2 == "yes" || $3 == "required" { print $1 }'
} | sort -u >"$work/brought"

# Per file: its owners under any of its names, and whether one is brought.
awk -F'\t' '
  FILENAME == ARGV[1] { brought[$1] = 1; next }
  FILENAME == ARGV[2] { owners[$1] = owners[$1] " " $2; next }
  FILENAME == ARGV[3] { names[$1] = names[$1] " " $2; next }
  /^missing-program:/ { print "program\t" substr($0, 17); next }
  {
    n = split(names[$0], alias, " "); found = ""; ok = 0
    for (i = 1; i <= n; i++) {
      m = split(owners[alias[i]], who, " ")
      for (j = 1; j <= m; j++) { if (found == "") found = who[j]; if (who[j] in brought) ok = 1 }
    }
    if (found == "") print "unowned\t" $0
    else if (!ok) print found "\t" $0
  }' "$work/brought" "$work/owners" "$work/names" "$work/files" |
  sort -u | awk -F'\t' '$1 == "program" || $1 == "unowned" || !seen[$1]++' >"$work/missing"

status=0
if [ -s "$work/missing" ]; then
  status=1
  while IFS=$'\t' read -r package file; do
    case "$package" in
      program) echo "not installed: the program $file" ;;
      unowned) echo "no package owns $file" ;;
      *) echo "not installed by $(basename "$installer"): $package (for $file)" ;;
    esac
  done <"$work/missing"
fi
[ "$status" -eq 0 ] && echo "fresh-machine check: every header, library and program comes from the installer's packages"
exit "$status"
