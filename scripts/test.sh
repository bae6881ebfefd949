#!/bin/sh
# Installs, builds and runs every test. The picture and gamepad tests need a display: they run under Xvfb.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR="${VELMORA_BUILD:-build}"
xvfb-run -a -s "-screen 0 1366x768x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
