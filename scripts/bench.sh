#!/usr/bin/env bash
# Builds Vellumary and runs every benchmark (programs named bench_* in build/bin), printing
# one figure per line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
export QT_QPA_PLATFORM=offscreen
for bench in build/bin/bench_*; do
    [ -x "$bench" ] || continue
    echo "# $(basename "$bench")"
    "$bench"
done
