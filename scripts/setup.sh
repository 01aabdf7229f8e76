#!/usr/bin/env bash
# Installs the Debian packages the project needs, when some are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev
          qt6-httpserver-dev qt6-websockets-dev liblo-dev
          libgif-dev libjpeg-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev llvm lld
          xvfb xauth imagemagick desktop-file-utils appstream dpkg-dev file
          chromium chromium-driver python3-selenium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
