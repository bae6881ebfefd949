#!/bin/sh
# Installs, builds and starts the game: the game alone and what it plays (its music), not the tests.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh velmora
exec "./${VELMORA_BUILD:-build}/app/velmora" "$@"
