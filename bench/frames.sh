#!/bin/sh
# The first chapter's recorded roads replayed by bench_frames on the SDL backend under Xvfb with Mesa's
# software renderer, held to one core (CORE, default 3), beside the same roads headless:
#   bench/frames.sh [BUILD_DIR] [BENCH_BINARY]
# The flat through the station to the alley (its floors, the car, the chapter's title card), then the alley to
# the next chapter (the score tally, the shop, the interlude).
set -eu
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
BIN="${2:-$BUILD/bench/bench_frames}"
CORE="${CORE:-3}"
run() {
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c "$CORE" "$BIN" "$@"
}
echo "== the flat, the station, the car to the alley"
run --room rmSequence1 --seed 1 --timeline tests/tools/data/metro_to_alley.timeline
echo "== the alley to the next chapter"
run --room rmAlley --chapter rmSequence1 --seed 1 --timeline tests/tools/data/alley_to_second_chapter.timeline
