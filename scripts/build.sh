#!/usr/bin/env bash
# Configures and builds Vellumary in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DVELLUMARY_WERROR=ON >/dev/null
cmake --build build --parallel "$(nproc)"
