#!/usr/bin/env bash
# Configures, builds and tests the development build (build-dev/: Debug, warnings as errors,
# address sanitizer) through the "dev" presets.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$(nproc)"
ctest --preset dev --parallel "$(nproc)"
