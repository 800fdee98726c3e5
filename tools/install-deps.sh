#!/usr/bin/env bash
# Installs, with apt, whatever the build, the tests and the demo need and
# this machine lacks. Safe to run again: it installs only what is missing.
#   install-deps.sh          install what is missing
#   install-deps.sh --list   print the packages, one a line, and install nothing
set -euo pipefail

# No parentheses in the comments below: tools read this list up to the
# first closing one.
packages=(
  # compilers and build tools
  build-essential cmake ninja-build pkg-config binutils
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix
  # OpenGL, X11, XCB for the stop watcher, and the host's window library, whose native header reads
  # the RandR and Render extension headers
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libx11-dev libxext-dev libxrandr-dev libxrender-dev libglfw3-dev libxcb1-dev
  # the null host's OpenGL with no display: EGL on Mesa's surfaceless platform, and GL
  # through libOpenGL, which needs no window system
  libegl-dev libegl-mesa0 libopengl-dev
  # pictures, PNG and JPEG; the resource generator draws letters from a
  # packaged font
  libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core
  # the settings dialog on Linux, whose template's face falls back to DejaVu
  libgtk-3-dev
  # tests and benchmarks; GoogleTest's sources for the Windows test programs,
  # which run under wine
  libgtest-dev googletest libbenchmark-dev
  xvfb x11-utils xauth
  # which files a run opens, for the test that the desktop picture is read once
  strace
  wine wine64
  # wine's own MS Sans Serif, the settings dialog's font, of Windows' widths
  fonts-wine
  # the Windows installer, made with NSIS
  nsis
  # key presses for the settings dialog's end-to-end test
  libxtst-dev
  # the package and its checks: dpkg-shlibdeps, the manual page, the desktop entry,
  # Debian's checks of the whole package
  dpkg-dev groff-base desktop-file-utils file lintian
  # the fresh-machine check records what the builds and tests execute
  strace
  # several monitors for the tests: Xorg with the dummy video driver, and
  # xrandr to lay its outputs out
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # the demo's video
  ffmpeg
  # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes, and
  # the linker, archiver and symbolizer that their build and reports use
  clang-14 libclang-rt-14-dev lld-14 llvm-14
  # the 32-bit Windows files run in an emulated machine: its i386 root is
  # made from Debian's packages, its initramfs holds busybox
  qemu-system-x86 mmdebstrap busybox-static
  # the saver daemons the host runs under, tested as their users run them,
  # and xmllint for the settings panel's description of the host
  xscreensaver xscreensaver-data xsecurelock libxml2-utils
  # MATE's saver daemon, with the session bus and the settings store it
  # reads its chosen saver from
  mate-screensaver dbus-daemon libglib2.0-bin dconf-service dconf-gsettings-backend
  # the accessibility bus that GTK starts in a session of its own
  at-spi2-core
  # the Wayland host: the client library, EGL on a Wayland surface, the code
  # generator and Debian's protocol files; its tests run a headless sway with
  # swaybg's pictures, take grim's screenshots, type with wtype, and start it
  # from swayidle; setpriv runs them as the saver's user
  libwayland-dev libwayland-bin wayland-protocols
  sway swaybg swayidle grim wtype util-linux
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
