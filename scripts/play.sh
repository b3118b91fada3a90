#!/usr/bin/env bash
# Builds the game and starts it: a window when there is a display, otherwise a
# headless tournament whose transcript is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/partyrun "$@"
