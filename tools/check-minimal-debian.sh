#!/usr/bin/env bash
# Runs the README's test command on a minimal Debian 12, the machine least
# likely to hide a missing install step: a root made by debootstrap
# (minbase), the project copied in, tools/install-deps.sh run there with the
# network, then tools/test-all.sh run with none (a network namespace of its
# own, and a process table of its own), so that the tests can use nothing
# but what the installer brought.
# Needs root. Takes about as long as a CI run plus the installs.
#   check-minimal-debian.sh [CACHE_DIR]   default /var/cache/pyrelume-minimal
# The bare root is kept in CACHE_DIR as a tarball for the next run; each run
# starts from it afresh and removes its copy at the end.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
cache=${1:-/var/cache/pyrelume-minimal}
mirror=http://deb.debian.org/debian
if [ "$(id -u)" -ne 0 ]; then
  echo "check-minimal-debian: debootstrap, chroot and namespaces need root" >&2
  exit 2
fi
for tool in debootstrap unshare; do
  command -v "$tool" >/dev/null || { echo "check-minimal-debian: $tool is missing" >&2; exit 2; }
done

mkdir -p "$cache"
if [ ! -f "$cache/bookworm-minbase.tar.gz" ]; then
  echo "=== making a minimal Debian 12 root"
  fresh=$(mktemp -d /var/tmp/pyrelume-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
    echo "debootstrap failed; see $cache/debootstrap.log" >&2
    rm -rf "$fresh"
    exit 1
  }
  # The same suites as a Debian 12 machine, so package versions agree.
  cat >"$fresh/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
  tar -C "$fresh" -czf "$cache/bookworm-minbase.tar.gz.part" .
  mv "$cache/bookworm-minbase.tar.gz.part" "$cache/bookworm-minbase.tar.gz"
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
