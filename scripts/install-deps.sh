#!/usr/bin/env bash
# Installs the Debian packages Gapshot builds with, when any is missing (sudo when not root).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl-dev
  xvfb xauth libstb-dev libimgui-dev libbullet-dev libbox2d-dev nlohmann-json3-dev libspdlog-dev
  libcli11-dev libfmt-dev libturbojpeg0-dev libjpeg-dev googletest libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core libsqlite3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
