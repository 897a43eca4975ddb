#!/usr/bin/env bash
# Installs, when missing, every Debian package that building, running and testing KORVA needs.
set -euo pipefail
packages=(g++ cmake ninja-build make pkg-config
          qt6-base-dev libgl-dev libfontconfig-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev clang-format clang-tidy dpkg-dev file
          fonts-liberation2 xvfb xauth xdotool poppler-utils
          openbox dbus-daemon dbus-bin at-spi2-core python3-pyatspi
          cups cups-client printer-driver-cups-pdf ghostscript)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
