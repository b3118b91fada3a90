#!/usr/bin/env bash
# Builds the whole project with sanitizers, runs the test suite and a short headless run,
# and fails on any sanitizer report (also one from a child process a test ignored).
#
#   scripts/sanitize.sh asan       # AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   scripts/sanitize.sh tsan       # ThreadSanitizer in build-tsan/
#   SANITIZE_JOBS=2 scripts/sanitize.sh asan   # ctest -j2 (default: every CPU)
#   SANITIZE_BUILD=build-mine SANITIZE_BUILD_JOBS=4 scripts/sanitize.sh asan   # another folder, make -j4
#   SANITIZE_ONLY="core;physics" scripts/sanitize.sh asan   # only these test areas (PARTYRUN_ONLY)
#
# Reports are written to <build>/sanitizer-logs/ (one file per reporting process) and
# summarised at the end. Library leaks outside our code are suppressed in cmake/lsan.supp,
# library races in cmake/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

kind=${1:-}
case "$kind" in
  asan) build=build-asan ;;
  tsan) build=build-tsan ;;
  *) echo "usage: scripts/sanitize.sh asan|tsan" >&2; exit 2 ;;
esac
build=${SANITIZE_BUILD:-$build}
jobs=${SANITIZE_JOBS:-$(nproc)}
build_jobs=${SANITIZE_BUILD_JOBS:-$(nproc)}
logs="$root/$build/sanitizer-logs"

# One set of options for the build (test discovery runs the test programs), the tests and the run.
asan_checks=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export ASAN_OPTIONS="$asan_checks:check_initialization_order=1:log_path=$logs/asan"
preload=${LD_PRELOAD:-}
if [ "$kind" = asan ]; then
  # For the tests and the run (not the compilers): keep Mesa's EGL vendor library and software
  # driver mapped until the leak check, so their allocations are seen as reachable, or at least
  # named (cmake/lsan.supp explains). Preloading puts them before the ASan runtime: harmless,
  # they do not replace malloc.
  for lib in /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
    if [ -f "$lib" ]; then
      preload="$lib${preload:+:$preload}"
      ASAN_OPTIONS="${ASAN_OPTIONS%:verify_asan_link_order=0}:verify_asan_link_order=0"
    fi
  done
fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/cmake/tsan.supp:log_path=$logs/tsan"

seconds_since() { echo $(( $(date +%s) - $1 )); }

rm -rf "$logs"
mkdir -p "$logs"
status=0
start=$(date +%s)
cmake --preset "$kind" -B "$build" -DPARTYRUN_ONLY="${SANITIZE_ONLY:-}" -DPARTYRUN_BENCH=OFF >/dev/null
# A target that fails to build fails the run, but everything else is still built and tested.
keep_going=(-k)
grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt" && keep_going=(-k 0)
if ! cmake --build "$build" -j "$build_jobs" -- "${keep_going[@]}"; then
  echo "sanitize: the $kind build failed (see above); testing what did build" >&2
  status=1
fi
echo "sanitize: $kind build took $(seconds_since "$start") s"

[ -n "$preload" ] && export LD_PRELOAD="$preload"
start=$(date +%s)
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 || status=1
echo "sanitize: $kind test suite took $(seconds_since "$start") s with -j$jobs"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s)
if [ ! -x "$build/partyrun" ]; then
  echo "sanitize: $build/partyrun was not built" >&2
  status=1
elif ! "$build/partyrun" run --scene 1 --seconds 30 --data-dir "$data" > "$logs/headless-run.txt" 2>&1; then
  echo "sanitize: the headless run failed:" >&2
  cat "$logs/headless-run.txt" >&2
  status=1
fi
echo "sanitize: $kind headless run (level 1, 30 s) took $(seconds_since "$start") s"

# A whole tournament from the menu's Play: menus, levels, results, cup and the ads' worker thread.
start=$(date +%s)
if [ -x "$build/partyrun" ] &&
   ! "$build/partyrun" autoplay --seed 3 --tournaments 1 --data-dir "$data" > "$logs/autoplay.txt" 2>&1; then
  echo "sanitize: the autoplay pass failed:" >&2
  tail -20 "$logs/autoplay.txt" >&2
  status=1
fi
echo "sanitize: $kind autoplay pass (1 tournament) took $(seconds_since "$start") s"

reports=$(find "$logs" -type f \( -name 'asan.*' -o -name 'ubsan.*' -o -name 'tsan.*' \) | sort)
if [ -n "$reports" ]; then
  status=1
  echo "sanitize: $(echo "$reports" | wc -l) process(es) reported:" >&2
  for r in $reports; do
    echo "== $r" >&2
    grep -E "^(SUMMARY|==[0-9]+==ERROR|WARNING: ThreadSanitizer)|runtime error|^    #[0-5] " "$r" | head -20 >&2 || true
  done
fi
[ $status -eq 0 ] && echo "sanitize: $kind clean"
exit $status
