#!/usr/bin/env bash
# Builds the benchmark programs in Release (build-bench/), runs each pinned to one CPU,
# times a whole headless round of level 1, and prints one table of the results.
#
#   scripts/bench.sh                    # every program in build-bench/bench/
#   BENCH_CPU=5 scripts/bench.sh        # pin to CPU 5 instead of 2
#   scripts/bench.sh bench_nav          # only these programs
#
# Raw outputs (JSON and console text) stay in build-bench/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
cpu=${BENCH_CPU:-2}
round_seconds=120
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset bench >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null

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
  # The console output goes to a file; the JSON is what the table reads.
  if taskset -c "$cpu" "$build/bench/$name" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
       > "$results/$name.txt" 2>&1; then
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

python3 bench/report/bench_table.py "${outputs[@]}" --process-round "$round_seconds" "$cpu_seconds" "$wall"
