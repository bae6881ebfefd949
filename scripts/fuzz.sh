#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in a build tree
# of their own and runs them all at once for a bounded time, on seeds made from the game's data.
#   scripts/fuzz.sh [SECONDS]     each target runs SECONDS (default 30); FUZZ_JOBS=N builds with N jobs
# Fails when a target crashes, leaks, hangs (10 s on one input) or runs out of memory; the input that did it
# is kept in build-fuzz/findings/<target>/ (replay: build-fuzz/fuzz/fuzz_<target> FILE).
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
BUILD=build-fuzz

missing=""
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "Installing:$missing"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq $missing
fi

launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON \
  $launcher >/dev/null
cmake --build "$BUILD" -j"${FUZZ_JOBS:-$(nproc)}"

# Seeds: the hand-made ones beside the targets, and the data's own files (the first byte picks the kind
# where a target reads several).
seed() {  # seed TARGET PREFIX_BYTE FILE...
  target="$1"; prefix="$2"; shift 2
  mkdir -p "$BUILD/corpus/$target"
  for f in "$@"; do
    out="$BUILD/corpus/$target/data-$prefix-$(basename "$f")"
    if [ "$prefix" = "-" ]; then cp "$f" "$out"; else { printf "\\$prefix"; cat "$f"; } > "$out"; fi
  done
}
for t in room_file room_order timeline asset_list save_file text_table sprite_cache; do
  mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t"
  [ -d "fuzz/seeds/$t" ] && cp fuzz/seeds/$t/* "$BUILD/corpus/$t/"
done
seed room_file - data/rooms/*.room
seed room_order - data/rooms/order.txt
seed timeline - tests/tools/data/*.timeline
seed asset_list 000 data/sprites/*.json
seed asset_list 001 data/sounds/*.json
seed asset_list 002 data/fonts/fonts.json
seed text_table 000 data/text/interface.*.txt
seed text_table 001 data/text/conversations.*.txt

status=0
pids=""
for t in room_file room_order timeline asset_list save_file text_table sprite_cache; do
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$t/" "$BUILD/corpus/$t" > "$BUILD/findings/$t.log" 2>&1 &
  pids="$pids $!:$t"
done
for entry in $pids; do
  pid="${entry%%:*}"; t="${entry#*:}"
  if wait "$pid"; then result="ok"; else result="FAILED"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/findings/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz $t: $result, $runs inputs in ${SECONDS_EACH}s"
  [ "$result" = "ok" ] || tail -40 "$BUILD/findings/$t.log"
done
exit $status
