#!/usr/bin/env bash
# Configures, builds and tests the development build (build-dev/: Debug, warnings as errors,
# address sanitizer) through the "dev" presets, then runs the tests of the program's threads
# under the thread sanitizer (build-tsan/, the "tsan" presets): the reference index, which
# reads a theme on several threads, and the picture previews, whose pictures are decoded on a
# worker thread.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev --parallel "$jobs"
ctest --preset dev --parallel "$jobs"

threaded=(tst_referenceRules tst_namedFiles tst_references tst_pictures tst_replacePicture
    tst_mainWindow tst_drawings)
generator=()
if [ ! -f build-tsan/CMakeCache.txt ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake --preset tsan "${generator[@]}" >/dev/null
cmake --build --preset tsan --parallel "$jobs" --target "${threaded[@]}"
ctest --preset tsan --parallel "$jobs" -R "^($(IFS='|'; echo "${threaded[*]}"))\$"
