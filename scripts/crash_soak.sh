#!/usr/bin/env bash
# The long form of the suite's crash-safety test: SIGKILLs the game N times (default 500)
# while it collects gold and checks the saved balance and the SQLite file after each kill.
#
#   scripts/crash_soak.sh            # 500 kills with build/
#   scripts/crash_soak.sh 2000 build-h8
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
build=${2:-build}
[ -x "$build/tests/robustness_tests" ] || { echo "crash_soak: $build/tests/robustness_tests is not built" >&2; exit 2; }
PARTYRUN_CRASH_KILLS=$kills PARTYRUN_ASSETS="$PWD/assets" \
  "$build/tests/robustness_tests" --gtest_filter='CrashWhileCollecting.*'
