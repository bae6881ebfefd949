#!/bin/sh
# Installs, builds and starts the game.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec "./${VELMORA_BUILD:-build}/app/velmora" "$@"
