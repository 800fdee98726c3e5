#!/usr/bin/env bash
# Fresh-machine check: would the installer alone bring everything that these
# builds used? A warm machine hides a missing install step, so this reads
# what the builds and the tests really touched instead of what happens to be
# installed:
#   - every system header the compiler read (ninja's dependency log),
#   - every shared library the built programs and modules load (ldd),
#   - every program that the builds, the tests and the package step executed,
#     as tools/record-executed.sh listed them during the run.
# Each must belong to a package that the installer names, that those pull
# in through Depends, or that the system marks essential or required.
#   check-fresh-machine.sh [--executed LIST]... INSTALLER BUILD_DIR...
# Exit 0 when nothing is missing; 1 naming each missing package.
set -euo pipefail

executed=()
while [ "${1:-}" = "--executed" ] && [ $# -ge 2 ]; do
  executed+=("$2")
  shift 2
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [--executed LIST]... INSTALLER BUILD_DIR..." >&2
  exit 2
fi
installer=$1
shift
here=$(pwd -P)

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
done | sort -u |
  # The project's own libraries, which its programs load from a build of it
  # (ldd names them by their real paths).
  awk -v here="$here/" 'index($0, here) != 1' >"$work/files"
# Programs of the project's own, in this folder or a build of it, and
# scratch files need no package. Nor do the dynamic loaders: ldd runs each
# one it knows of that exists here to find the one for a file, so such a
# run shows what is installed, not what is needed.
for list in ${executed[@]+"${executed[@]}"}; do
  while IFS= read -r path; do
    case "$(realpath -m "$path")" in "$here"/* | /tmp/* | /var/tmp/* | /proc/* | /dev/*) continue ;; esac
    case "$(basename "$path")" in ld-linux*.so.* | ld64.so.*) continue ;; esac
    # Our own programs by their installed names, where a test puts them in
    # a daemon's view (a folder bound over the daemon's own).
    case "$(basename "$path")" in pyrelume | pyrelume-host | pyrelume-host-wayland) continue ;; esac
    echo "$path"
  done <"$list"
done | sort -u >>"$work/files"

# Each file under every name dpkg may know it by: as used, resolved, and
# with or without the /usr prefix (merged /usr).
while IFS= read -r file; do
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
  {
    n = split(names[$0], alias, " "); found = ""; ok = 0
    for (i = 1; i <= n; i++) {
      m = split(owners[alias[i]], who, " ")
      for (j = 1; j <= m; j++) { if (found == "") found = who[j]; if (who[j] in brought) ok = 1 }
    }
    if (found == "") print "unowned\t" $0
    else if (!ok) print found "\t" $0
  }' "$work/brought" "$work/owners" "$work/names" "$work/files" |
  sort -u | awk -F'\t' '$1 == "unowned" || !seen[$1]++' >"$work/missing"

status=0
if [ -s "$work/missing" ]; then
  status=1
  while IFS=$'\t' read -r package file; do
    case "$package" in
      unowned) echo "no package owns $file" ;;
      *) echo "not installed by $(basename "$installer"): $package (for $file)" ;;
    esac
  done <"$work/missing"
fi
[ "$status" -eq 0 ] && echo "fresh-machine check: every header, library and executed program comes from the installer's packages"
exit "$status"
