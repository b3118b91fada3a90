#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Precompiled library headers: about a fifth less compile time (cmake/Precompiled.cmake).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTYRUN_PCH=ON >/dev/null
cmake --build build -j "$(nproc)"
