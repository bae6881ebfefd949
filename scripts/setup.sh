#!/bin/sh
# Installs what the game needs to build, play and test on Debian, then configures and builds it.
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi

BUILD_DIR="${VELMORA_BUILD:-build}"
SANITIZE="${VELMORA_SANITIZE:-OFF}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
