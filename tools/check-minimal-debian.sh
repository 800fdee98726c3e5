#!/usr/bin/env bash
# Runs the README's test command on a minimal Debian 12, the machine least
# likely to hide a missing install step: a root made by debootstrap
# (minbase), the project copied in, tools/install-deps.sh run there with the
# network, then tools/test-all.sh run with none (a network namespace of its
# own, and a process table of its own), so that the tests can use nothing
# but what the installer brought.
# Needs root. Takes about as long as a CI run plus the installs.
#   check-minimal-debian.sh [--sources FILE] [CACHE_DIR]
# CACHE_DIR defaults to /var/cache/pyrelume-minimal. The package sources are
# this machine's own (its apt configuration), or FILE's (apt's .list or
# .sources style; default PYRELUME_APT_SOURCES). The bare root is kept in
# CACHE_DIR as a tarball, under a key of those sources, for the next run;
# each run starts from it afresh and removes its copy at the end.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
sources_file=${PYRELUME_APT_SOURCES:-}
if [ "${1:-}" = "--sources" ]; then
  sources_file=$2
  shift 2
fi
cache=${1:-/var/cache/pyrelume-minimal}
sources=$("$source/tools/apt-sources.sh" bookworm $sources_file)
# debootstrap takes one place: the first that carries the release itself.
mirror=$(awk '$3 == "bookworm" {print $2; exit}' <<<"$sources")
[ -n "$mirror" ] || { echo "check-minimal-debian: no source carries bookworm itself" >&2; exit 2; }
key=$(sha256sum <<<"$sources" | cut -c1-16)
if [ "$(id -u)" -ne 0 ]; then
  echo "check-minimal-debian: debootstrap, chroot and namespaces need root" >&2
  exit 2
fi
for tool in debootstrap unshare; do
  command -v "$tool" >/dev/null || { echo "check-minimal-debian: $tool is missing" >&2; exit 2; }
done

mkdir -p "$cache"
if [ ! -f "$cache/bookworm-minbase.tar.gz" ] || [ "$(cat "$cache/bookworm-minbase.key" 2>/dev/null)" != "$key" ]; then
  echo "=== making a minimal Debian 12 root"
  fresh=$(mktemp -d /var/tmp/pyrelume-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
    echo "debootstrap failed; see $cache/debootstrap.log" >&2
    rm -rf "$fresh"
    exit 1
  }
  # The same suites as this machine, so package versions agree.
  echo "$sources" >"$fresh/etc/apt/sources.list"
  "$source/tools/apt-sources.sh" --options >"$fresh/etc/apt/apt.conf.d/50pyrelume-machine"
  tar -C "$fresh" -czf "$cache/bookworm-minbase.tar.gz.part" .
  mv "$cache/bookworm-minbase.tar.gz.part" "$cache/bookworm-minbase.tar.gz"
  echo "$key" >"$cache/bookworm-minbase.key"
  rm -rf "$fresh"
fi

root=$(mktemp -d /var/tmp/pyrelume-minimal.XXXXXX)
trap 'rm -rf --one-file-system "$root"' EXIT
tar -C "$root" -xzf "$cache/bookworm-minbase.tar.gz"
# mktemp made both the folder and the tarball's own root for root alone (the
# tarball's "." gives its mode back); as the root of a system it must let
# every user through, as the daemon tests' own user needs.
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# What git tracks, as a fresh clone has it, with no build folders.
mkdir -p "$root/work/pyrelume"
git -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar -C "$root/work/pyrelume" -xf -

# The mounts live in a mount namespace of their own and end with it.
echo "=== installing and testing inside $root"
start=$(date +%s)
unshare --mount --propagation private bash -euo pipefail -c '
  root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  chroot "$root" bash -c "cd /work/pyrelume && tools/install-deps.sh"
  # A process table of its own too: the tests find and stop daemons by
  # their program file, and must never meet those of another run here.
  unshare --net --pid --kill-child --mount-proc="$root/proc" \
    chroot "$root" bash -c "cd /work/pyrelume && tools/test-all.sh"
' bash "$root"
echo "minimal Debian 12: tools/test-all.sh passed in $(($(date +%s) - start)) s, installs included"
