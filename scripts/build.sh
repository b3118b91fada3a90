#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Precompiled library headers: about a fifth less compile time (cmake/Precompiled.cmake).
# No debug information: it costs a third of the build and the same -O2 code comes out.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DPARTYRUN_PCH=ON >/dev/null
cmake --build build -j "$(nproc)"
