#!/bin/sh
# Installs, builds and runs every test. The picture and gamepad tests need a display: they run under Xvfb.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR="${VELMORA_BUILD:-build}"
# Under the sanitizers a test that passed can still fail at exit when the leak checker's tracer cannot stop
# the renderer's threads on a loaded machine; such a test runs once more, and a real fault fails twice.
REPEAT=""
if [ "${VELMORA_SANITIZE:-OFF}" = "ON" ]; then REPEAT="--repeat until-pass:2"; fi
xvfb-run -a -s "-screen 0 1366x768x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" $REPEAT
