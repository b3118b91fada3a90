#!/usr/bin/env bash
# Builds the benchmark programs in Release, runs each pinned to one CPU, draws every ready
# scene in a 1280x720 window under Xvfb, times a whole headless round of level 1 and the peak
# memory of a headless tournament from outside, and prints one table of the results.
#
#   scripts/bench.sh                     # every program in build-bench/bench/
#   BENCH_CPU=5 scripts/bench.sh         # pin to CPU 5 instead of 2
#   BENCH_BUILD=build-mine BENCH_JOBS=4 scripts/bench.sh   # another folder, make -j4
#   scripts/bench.sh bench_frame         # only these programs
#
# Raw outputs (JSON and console text) stay in <build>/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build-bench}
cpu=${BENCH_CPU:-2}
jobs=${BENCH_JOBS:-$(nproc)}
round_seconds=120
tournaments=1
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset bench -B "$build" >/dev/null
fi
cmake --build "$build" -j "$jobs" >/dev/null

results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

if [ $# -gt 0 ]; then
  programs=("$@")
else
  programs=()
  for exe in "$build"/bench/*; do
    [ -x "$exe" ] && [ -f "$exe" ] && programs+=("$(basename "$exe")")
  done
fi

outputs=()
for name in "${programs[@]}"; do
  echo "bench: $name on CPU $cpu" >&2
  run=(taskset -c "$cpu" "$build/bench/$name")
  # The window benchmark needs a display: a private Xvfb when none is there (Mesa draws in software).
  if [ "$name" = bench_window ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
  fi
  # The console output goes to a file; the JSON is what the table reads.
  if "${run[@]}" --benchmark_out="$results/$name.json" --benchmark_out_format=json > "$results/$name.txt" 2>&1; then
    outputs+=("$results/$name.json")
  else
    echo "bench: $name failed; see $results/$name.txt" >&2
    [ -s "$results/$name.json" ] && outputs+=("$results/$name.json")
  fi
done

# The whole executable from outside: start-up, load, bake and 120 s of game time.
echo "bench: partyrun run --scene 1 --seconds $round_seconds on CPU $cpu" >&2
/usr/bin/time -f "%U %S %e" -o "$results/round.time" \
  taskset -c "$cpu" "$build/partyrun" run --scene 1 --seconds "$round_seconds" --data-dir "$data" \
  > "$results/round.txt" 2>&1
read -r user sys wall < "$results/round.time"
cpu_seconds=$(python3 -c "print($user + $sys)")

# Peak resident set of whole headless tournaments: menu, levels, results and cup.
echo "bench: partyrun autoplay --tournaments $tournaments on CPU $cpu" >&2
/usr/bin/time -f "%M" -o "$results/memory.time" \
  taskset -c "$cpu" "$build/partyrun" autoplay --seed 1 --tournaments "$tournaments" --data-dir "$data" \
  > "$results/memory.txt" 2>&1
peak_kb=$(tail -1 "$results/memory.time")

python3 bench/report/bench_table.py "${outputs[@]}" --process-round "$round_seconds" "$cpu_seconds" "$wall" \
  --peak-memory "$peak_kb" "$tournaments"
