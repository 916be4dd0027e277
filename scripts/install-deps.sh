#!/usr/bin/env bash
# Installs what building, testing, benchmarking and packaging Aerovane needs
# on Debian 12, and nothing when all of it is there already. The list below is
# the only one: scripts/check-deps.sh reads it to prove that it names every
# package the build uses.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libqt6sql6-sqlite         # the logbook: Qt SQL's SQLite driver, which nothing pulls in
  fonts-liberation
  xvfb xauth
  clang libclang-rt-14-dev  # make fuzz: clang and its libFuzzer
  # the Python module: Debian's python3 with its headers, pybind11, NumPy;
  # its tests run under pytest, its examples plot with Matplotlib
  python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib
  dpkg-dev file lintian     # make package: dpkg-shlibdeps, file for CPack; CI lints it
  desktop-file-utils appstream  # CI validates the desktop entry and the metainfo
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
