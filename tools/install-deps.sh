#!/usr/bin/env bash
# Installs, with apt, whatever the build, the tests and the demo need and
# this machine lacks. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config binutils
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libx11-dev libxext-dev libglfw3-dev libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb x11-utils xauth
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
)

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
