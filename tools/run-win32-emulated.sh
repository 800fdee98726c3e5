#!/usr/bin/env bash
# Runs the 32-bit Windows files in an emulated machine: this machine's kernel
# cannot execute 32-bit programs, but Debian's stock kernel can, booted by qemu
# under software emulation over an i386 Debian root that holds wine32.
#   run-win32-emulated.sh [--sources FILE] [CTEST_ARGUMENTS...]
# Builds the win32 preset (the shipped files) and the win32-tests preset (the
# test programs, which run those files), runs the checks that need this
# machine's tools here, then the test programs' ctest inside the machine, with
# the arguments given. What ships is what runs: the shipped files' sha256
# sums are taken here and checked inside before and after the tests.
# The kernel, its initramfs, the root and a fresh wine prefix are made on the
# first run and kept in PYRELUME_EMU32_CACHE (default
# /var/cache/pyrelume-emu32), each under a key of what it is made from, so a
# warm machine pays only the tests.
#   --sources FILE   package sources for the root (apt's .list or .sources
#                    style; default PYRELUME_APT_SOURCES, else this machine's
#                    own apt configuration)
#   --prepare        only makes what the cache lacks
#   --script FILE    runs FILE, a bash script under the repository, inside
#                    instead of the tests
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${PYRELUME_EMU32_CACHE:-/var/cache/pyrelume-emu32}
suite=bookworm
sources_file=${PYRELUME_APT_SOURCES:-}
mode=test
while [ $# -gt 0 ]; do
  case "$1" in
  --sources) sources_file=$2; shift 2 ;;
  --prepare) mode=prepare; shift ;;
  --script) mode=script; guest_script=$(realpath "$2"); shift 2 ;;
  *) break ;;
  esac
done
mapfile -t sources < <("$repo/tools/apt-sources.sh" "$suite" $sources_file)
[ ${#sources[@]} -gt 0 ] || exit 1
# The machine's own ways of reaching those sources hold for the root's
# downloads too.
apt_options=()
while read -r option; do apt_options+=(--aptopt="$option"); done < <("$repo/tools/apt-sources.sh" --options)
# What the tests run with inside: a shell and its tools, wine32 with wine's
# own MS Sans Serif (the dialog's texts fit in Windows' widths), an X server
# with Mesa's software GL, Xorg's dummy driver and xrandr for the several
# monitors, and ctest.
root_packages=(bash dash coreutils sed grep findutils util-linux mount procps diffutils
               wine wine32 libwine fonts-wine xvfb xauth x11-utils libgl1 libglx-mesa0 libgl1-mesa-dri
               xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils cmake)
# The stock kernel keeps virtio and 9p in modules; they load in this order.
kernel_modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
                netfs fscache 9pnet 9pnet_virtio 9p)
# A plain 64-bit model: with SMAP, qemu breaks wine's first return into 32-bit
# Windows code; with AVX, Mesa's llvmpipe crashes or draws wrong pixels.
cpu=qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt,+cx16

say() { echo "[$(date +%T)] $*" >&2; }

# The stock kernel, unpacked from its package rather than installed, and an
# initramfs of busybox that mounts the root and the repository over 9p.
prepare_kernel() {
  local dir=$cache/kernel stamp image
  image=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-/ {print $2; exit}')
  stamp=$({ declare -f prepare_kernel; echo "${kernel_modules[*]}"; apt-cache show --no-all-versions "$image" |
            grep '^SHA256:'; sha256sum /bin/busybox; } | sha256sum | cut -c1-16)
  [ "$(cat "$dir/stamp" 2>/dev/null)" = "$stamp" ] && return 0
  say "making the kernel and its initramfs in $dir"
  rm -rf "$dir" && mkdir -p "$dir/unpacked" "$dir/initramfs/bin" "$dir/initramfs/modules"
  (cd "$dir" && apt-get download -q -o APT::Sandbox::User=root "$image" >/dev/null)
  dpkg-deb -x "$dir"/"$image"_*.deb "$dir/unpacked"
  cp "$dir"/unpacked/boot/vmlinuz-* "$dir/vmlinuz"
  local module
  for module in "${kernel_modules[@]}"; do
    cp "$(find "$dir/unpacked/lib/modules" -name "$module.ko")" "$dir/initramfs/modules/"
  done
  cp /bin/busybox "$dir/initramfs/bin/busybox"
  {
    echo '#!/bin/busybox sh'
    echo "modules='${kernel_modules[*]}'"
    cat <<'EOF'
# The guest's first process: mounts the i386 root and the repository
# at its own path, runs the script named by run= in the root, and powers off.
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev /root
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in $modules; do insmod /modules/$module.ko; done
options=trans=virtio,version=9p2000.L,msize=512000,cache=loose
mount -t 9p -o $options root /root
# /tmp first, as the repository may lie under it.
mount -t tmpfs tmp /root/tmp
mkdir -p /root$repo
mount -t 9p -o $options work /root$repo
mount -t proc proc /root/proc
mount -t sysfs sys /root/sys
mount -t devtmpfs dev /root/dev
mkdir -p /root/dev/pts /root/dev/shm
mount -t devpts devpts /root/dev/pts
mount -t tmpfs shm /root/dev/shm
echo "guest: user space after $(cut -d' ' -f1 /proc/uptime) s"
chroot /root /bin/bash "$run"
echo $? >"/root$run.status"
sync
poweroff -f
EOF
  } >"$dir/initramfs/init"
  chmod +x "$dir/initramfs/init"
  (cd "$dir/initramfs" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1 >"$dir/initrd.img")
  rm -rf "$dir/unpacked" "$dir"/*.deb
  echo "$stamp" >"$dir/stamp"
}

# The i386 root, made by mmdebstrap without the packages' scripts: none of its
# 32-bit programs can run here. What wine's scripts would have made is made
# by hand: its alternatives links and its built-in zlib1.dll.
prepare_root() {
  local dir=$cache/root-i386 stamp
  stamp=$({ declare -f prepare_root; printf '%s\n' "${root_packages[@]}" "${sources[@]}"; } |
          sha256sum | cut -c1-16)
  [ "$(cat "$dir.stamp" 2>/dev/null)" = "$stamp" ] && return 0
  say "making the i386 root in $dir"
  rm -rf "$dir" "$dir.stamp"
  local packages
  packages=$(IFS=,; echo "${root_packages[*]}")
  mmdebstrap --quiet --variant=extract --architectures=i386 --mode=root --include="$packages" \
    "${apt_options[@]}" "$suite" "$dir" "${sources[@]}"
  mkdir -p "$dir/proc" "$dir/sys"
  local app
  for app in wine wineserver wineboot winecfg winedbg winepath regedit regsvr32 msiexec wineconsole; do
    ln -sf "$app-stable" "$dir/usr/bin/$app"
  done
  # wine's own builtin marker, as its package's script writes it.
  local pair mingw wine_arch
  for pair in i686:i386 x86_64:x86_64; do
    mingw=${pair%%:*} wine_arch=${pair##*:}
    [ -d "$dir/usr/lib/i386-linux-gnu/wine/$wine_arch-windows" ] || continue
    local in=$dir/usr/$mingw-w64-mingw32/lib/zlib1.dll
    {
      head -c 64 "$in"
      printf 'Wine builtin DLL'
      head -c 16 /dev/zero
      tail -c +97 "$in"
    } >"$dir/usr/lib/i386-linux-gnu/wine/$wine_arch-windows/zlib1.dll"
  done
  ldconfig -r "$dir"
  echo "$stamp" >"$dir.stamp"
}

# Boots the machine and runs SCRIPT (a file under the repository) inside it,
# as root in the i386 root; returns the script's exit status.
run_guest() {
  local script=$1 root=$cache/root-i386
  mkdir -p "$root$repo"
  rm -f "$script.status"
  say "booting the emulated machine"
  nice -n 10 qemu-system-x86_64 -nodefaults -no-user-config -display none -no-reboot \
    -accel tcg,thread=multi -smp "$(nproc)" -m 3072 -cpu "$cpu" \
    -kernel "$cache/kernel/vmlinuz" -initrd "$cache/kernel/initrd.img" \
    -append "console=ttyS0 quiet no_timer_check panic=-1 repo=$repo run=$script" \
    -virtfs "local,path=$root,mount_tag=root,security_model=none" \
    -virtfs "local,path=$repo,mount_tag=work,security_model=none" \
    -serial stdio </dev/null
  say "the emulated machine stopped"
  [ -f "$script.status" ] || { echo "the guest ended without a status" >&2; return 1; }
  return "$(cat "$script.status")"
}

# Where the guest keeps the fresh wine prefix that the tests copy: in the
# root, so it goes when the root is remade.
template=/var/cache/pyrelume/wineprefix-win32
work=$repo/build-win32-tests

# What every guest script starts with.
guest_preamble() {
  echo 'export PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME=/tmp/home LANG=C.UTF-8 WINEARCH=win32'
  echo 'mkdir -p "$HOME"'
  printf 'support=%q/tests/support template=%q\n' "$repo" "$template"
}

# A fresh 32-bit wine prefix, made once in the machine (minutes under
# emulation) and kept under a key of the root and of the code that makes it.
# wine gives up waiting for its setup after five minutes, which a loaded
# machine can pass, but the setup goes on and ends: wait for it, not for
# wineboot.
prepare_prefix() {
  local key made_by script=$work/emulated-prefix.sh
  made_by=$(cat <<'EOF'
state=/tmp/template-state
made=/tmp/template-prefix
"$support/xvfb_fixture.sh" start "$state"
(. "$support/wine_environment.sh" "$state" "$made"
 wineboot --init >/dev/null 2>&1 || echo "wineboot ended with $?; waiting for the setup"
 wineserver -w)
"$support/xvfb_fixture.sh" stop "$state"
[ -e "$made/drive_c/windows/system32/kernel32.dll" ] && [ -s "$made/system.reg" ] || exit 1
rm -rf "$template" "$template.new" "$template.key"
mkdir -p "${template%/*}"
cp -a "$made" "$template.new" && mv "$template.new" "$template" && echo "$key" >"$template.key"
echo "prefix made after $(cut -d' ' -f1 /proc/uptime) s of uptime"
EOF
)
  key=$({ cat "$cache/root-i386.stamp"; cat "$repo/tests/support/wine_environment.sh"; echo "$made_by"; } |
        sha256sum | cut -c1-16)
  [ "$(cat "$cache/root-i386$template.key" 2>/dev/null)" = "$key" ] &&
    [ -e "$cache/root-i386$template/system.reg" ] && return 0
  say "making the wine prefix that the tests copy"
  mkdir -p "$work"
  { guest_preamble; printf 'key=%q\n' "$key"; echo "$made_by"; } >"$script"
  run_guest "$script"
}

mkdir -p "$cache"
start=$SECONDS
prepare_kernel
prepare_root
prepare_prefix
say "cache ready after $((SECONDS - start)) s"
[ "$mode" = prepare ] && exit 0
if [ "$mode" = script ]; then
  status=0
  run_guest "$guest_script" || status=$?
  say "done after $((SECONDS - start)) s, status $status"
  exit "$status"
fi

for preset in win32 win32-tests; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
say "built after $((SECONDS - start)) s"

# The shipped files, by their sums: the tests inside run these bytes.
shipped=(pyrelume.qk4m pyrelume.scr pyrelume-setup.exe)
(cd "$repo/build-win32" && sha256sum "${shipped[@]}") >"$work/shipped.sha256"
sed 's/^/shipped: /' "$work/shipped.sha256" >&2
# The checks of those files that need this machine's tools run here.
status=0
ctest --test-dir "$work" --output-on-failure -L build-machine || status=$?

script=$work/emulated-run.sh
{
  guest_preamble
  printf 'cd %q\n' "$repo"
  cat <<'EOF'
export WINE_PREFIX_TEMPLATE=$template
check_shipped() {
  (cd build-win32 && sha256sum --quiet --check ../build-win32-tests/shipped.sha256) ||
    { echo "the shipped files are not the ones built" >&2; return 1; }
}
check_shipped || exit 1
status=0
EOF
  printf 'ctest --test-dir build-win32-tests --output-on-failure -LE build-machine'
  printf ' %q' "$@"
  echo ' || status=$?'
  echo 'check_shipped || status=1'
  echo 'exit $status'
} >"$script"
run_guest "$script" || status=$?
say "done after $((SECONDS - start)) s, status $status"
exit "$status"
