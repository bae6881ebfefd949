#!/bin/sh
# Installs what the game needs to build, play and test on Debian, then configures and builds it.
#   scripts/setup.sh [TARGET...]   builds only those targets and what they need (default: everything)
#   VELMORA_JOBS=N                 builds with N jobs (default: one a core)
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libvorbis-dev zlib1g-dev"
# The music is rendered at build time: the synthesizer, a General MIDI sound font and the Vorbis encoder.
# MuseScore General (about 40 MB to fetch) sounds far better than the 6 MB TimGM6mb and renders in twice
# its time; FluidR3 is three times its size for no gain. Installed without recommends (no desktop programs).
MUSIC_PACKAGES="fluidsynth musescore-general-soundfont vorbis-tools"

# install WHAT PACKAGES [apt options]: installs those of PACKAGES not yet installed.
install() {
  what="$1" list="$2"
  shift 2
  missing=""
  for p in $list; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "Installing $what:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$@" $missing
}
install "for the game" "$PACKAGES"
# Without the music renderer the game still builds and plays, silent.
install "for the music" "$MUSIC_PACKAGES" --no-install-recommends ||
  echo "The music renderer could not be installed: the game will play without music."

BUILD_DIR="${VELMORA_BUILD:-build}"
SANITIZE="${VELMORA_SANITIZE:-OFF}"
# Release carries no debug information: with it, each of the thirty-odd test and benchmark programs, which
# all hold the whole game, weighs 80 MB, and a small disk fills. For a debugger, configure a tree of your
# own with -DCMAKE_BUILD_TYPE=RelWithDebInfo. The sanitizer tree keeps line tables, for its reports.
if [ "$SANITIZE" = "ON" ]; then TYPE=RelWithDebInfo; else TYPE="${VELMORA_BUILD_TYPE:-Release}"; fi
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$TYPE" -DVELMORA_SANITIZE="$SANITIZE" $launcher >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j"${VELMORA_JOBS:-$(nproc)}" --target "$@"
else
  cmake --build "$BUILD_DIR" -j"${VELMORA_JOBS:-$(nproc)}"
fi
