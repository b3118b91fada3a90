#!/usr/bin/env bash
# Builds one libFuzzer target (clang, ASan + UBSan, build-fuzz/) and runs it.
#
#   scripts/fuzz.sh scene_loader 300          # bytes as a scene file, loaded
#   scripts/fuzz.sh scene_start 300           # the same, then started and run for 30 frames
#   scripts/fuzz.sh input_script 300          # bytes as an input script
#   scripts/fuzz.sh scene_loader 60 -jobs=4   # anything after SECONDS goes to libFuzzer
#   FUZZ_BUILD=build-mine FUZZ_BUILD_JOBS=4 scripts/fuzz.sh input_script 600   # another folder, make -j4
#
# The corpus grows in build-fuzz/corpus/TARGET/ (kept between runs); it starts from the
# shipped scenes and templates or from fuzz/seeds/input_script/. Crashes, leaks and timeouts
# land in build-fuzz/findings/TARGET/; replay one with
#   build-fuzz/fuzz/fuzz_TARGET build-fuzz/findings/TARGET/crash-...
# Exit status: 0 when the run found nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh scene_loader|scene_start|input_script SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case "$target" in
  scene_loader | scene_start) seeds=(assets/scenes assets/prefabs) ;;
  input_script) seeds=(fuzz/seeds/input_script) ;;
  *) echo "fuzz.sh: unknown target '$target' (scene_loader, scene_start, input_script)" >&2; exit 2 ;;
esac

build=${FUZZ_BUILD:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset fuzz -B "$build" >/dev/null
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "fuzz_$target" scene_dictionary >/dev/null

corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"

options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
         -artifact_prefix="$PWD/$findings/")
if [ "$target" != input_script ]; then
  # Every component type and field name the game registers, so mutations speak the format.
  # One file per target: two scene targets fuzzing at once must not write the same one.
  "$build/fuzz/scene_dictionary" > "$build/fuzz/$target.dict"
  options+=(-dict="$PWD/$build/fuzz/$target.dict")
else
  options+=(-dict="$PWD/fuzz/input_script.dict")
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export PARTYRUN_ASSETS="$PWD/assets"

echo "fuzz: $target for $seconds s; corpus $corpus, findings $findings"
started=$(mktemp)
trap 'rm -f "$started"' EXIT
root=$PWD
status=0
# Run inside the findings folder: libFuzzer's -jobs logs and stray files land there, not in the tree.
(cd "$findings" && "$root/$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$root/$corpus" "${seeds[@]/#/$root/}") ||
  status=$?
found=$(find "$findings" -maxdepth 1 -type f -newer "$started" \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
entries=$(find "$corpus" -type f | wc -l)
echo "fuzz: $target finished with status $status; $entries corpus entries; $found new finding(s) in $findings"
exit $status
