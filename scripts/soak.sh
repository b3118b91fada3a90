#!/usr/bin/env bash
# Long headless runs: `partyrun autoplay --tournaments N` over several seeds, each watched for a
# crash, a hang and growing memory. Not part of the test suite (it takes hours).
#
#   scripts/soak.sh                          # seeds 1 2 3, 200 tournaments each, build/partyrun
#   SOAK_SEEDS="4 5" SOAK_TOURNAMENTS=50 scripts/soak.sh
#   SOAK_EXE=build-h8/partyrun SOAK_JOBS=3 scripts/soak.sh   # another build, seeds in parallel
#   SOAK_ARGS=--no-replays scripts/soak.sh   # extra autoplay options
#
# Every 0.5 s the resident set (VmRSS) is sampled and tagged with the tournaments finished so far.
# A seed passes when it exits 0 within SOAK_HOURS and the highest RSS of its last 20 tournaments
# is at most SOAK_GROWTH_MB above the highest of tournaments 10 to 30. Peaks, because a single
# sample depends on which scene it caught; from tournament 10, because by then most levels have
# been played once and the caches are warm (a seed that meets a level late can still be low at
# 10). Object counts come from the run's own "objects:" lines when it prints them (autoplay
# --object-counts). Samples and outputs stay in SOAK_OUT (default build/soak/). Replays are on
# unless SOAK_ARGS=--no-replays; their input log lives in a file, not in the run's memory.
set -uo pipefail
cd "$(dirname "$0")/.."

exe=${SOAK_EXE:-build/partyrun}
seeds=(${SOAK_SEEDS:-1 2 3})
tournaments=${SOAK_TOURNAMENTS:-200}
hours=${SOAK_HOURS:-3}
growth_mb=${SOAK_GROWTH_MB:-5}
jobs=${SOAK_JOBS:-1}
out=${SOAK_OUT:-build/soak}
mkdir -p "$out"
[ -x "$exe" ] || { echo "soak: $exe is not built (scripts/build.sh)" >&2; exit 2; }
extra_args=(${SOAK_ARGS:-})
counts_flag=()
"$exe" autoplay --help 2>/dev/null | grep -q -- --object-counts && counts_flag=(--object-counts)

# soak_one SEED: runs one seed, writes $out/seed-SEED.{txt,rss} and a verdict line to $out/seed-SEED.verdict.
soak_one() {
  local seed=$1 data log rss pid started status=0
  data=$(mktemp -d)
  log="$out/seed-$seed.txt"
  rss="$out/seed-$seed.rss"
  : > "$rss"
  started=$(date +%s)
  # Line-buffered, so the samples see each tournament line as it is printed.
  stdbuf -oL "$exe" autoplay --seed "$seed" --tournaments "$tournaments" --data-dir "$data" "${counts_flag[@]}" "${extra_args[@]}" \
    > "$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    local kb done_count
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    done_count=$(grep -c '^tournament [0-9]*:' "$log")
    [ -n "$kb" ] && echo "$(( $(date +%s) - started )) $done_count $kb" >> "$rss"
    if [ $(( $(date +%s) - started )) -gt $(( hours * 3600 )) ]; then
      echo "soak: seed $seed still running after $hours h: killed as hung" >> "$log"
      kill -9 "$pid"
    fi
    sleep 0.5
  done
  wait "$pid" || status=$?
  rm -rf "$data"
  python3 - "$seed" "$status" "$rss" "$log" "$tournaments" "$growth_mb" > "$out/seed-$seed.verdict" <<'PY'
import re, sys
seed, status, rss_file, log_file, wanted, growth_mb = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5]), float(sys.argv[6])
samples = [tuple(map(int, l.split())) for l in open(rss_file) if len(l.split()) == 3]
text = open(log_file, errors="replace").read()
done = len(re.findall(r"^tournament \d+:", text, re.M))
def peak_between(lo, hi):
    """The highest RSS while tournaments lo..hi were being played, in MB."""
    at = [kb for _, n, kb in samples if lo <= n < hi]
    return max(at) / 1024 if at else None
peak = max((kb for _, _, kb in samples), default=0) / 1024
early_lo, early_hi = min(10, done), min(30, done)
first = peak_between(early_lo, max(early_hi, early_lo + 1))
last = peak_between(max(done - 20, early_hi), done + 1) if done > early_hi else first
objects = [tuple(map(int, m)) for m in re.findall(r"^objects: tournament (\d+), peak (\d+), menu (\d+)", text, re.M)]
ok = status == 0 and done >= wanted and first is not None and last is not None and last - first <= growth_mb
verdict = f"seed {seed}: {'pass' if ok else 'FAIL'}; exit {status}, {done}/{wanted} tournaments, "
verdict += f"peak RSS {first or 0:.1f} MB in tournaments {early_lo}-{early_hi} -> {last or 0:.1f} MB in the last 20 (peak {peak:.1f} MB)"
if objects:
    peaks = [p for _, p, _ in objects]
    menus = [m for _, _, m in objects]
    verdict += f"; objects per tournament peak {min(peaks)}-{max(peaks)}, at the menu {min(menus)}-{max(menus)}"
print(verdict)
PY
}

echo "soak: $exe, seeds ${seeds[*]}, $tournaments tournaments each, $jobs at a time; logs in $out"
running=0
for seed in "${seeds[@]}"; do
  soak_one "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
status=0
for seed in "${seeds[@]}"; do
  cat "$out/seed-$seed.verdict"
  grep -q ': pass;' "$out/seed-$seed.verdict" || status=1
done
exit $status
