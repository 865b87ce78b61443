#!/usr/bin/env bash
# The sanitizer check: the tests of logic and the fuzz targets, built with the address and
# undefined-behaviour sanitizers and warnings as errors (the "sanitize" preset, in build-asan/),
# then run; each fuzz target runs for FUZZ_SECONDS seconds (20 unless set).
#
# Only the tests of logic run here (those given LINK in tests/*/CMakeLists.txt, labelled
# "logic"): the tests that open the main window each link the whole program and Qt WebEngine,
# and building and running all of them a second time, slowed by the sanitizers, would take CI
# past its time on two cores; the README's test command runs them. tst_install is left out
# too (the preset excludes it): it installs the whole program, so it would build all of it.
# A fault in Qt or in the libraries below it is suppressed in tests/sanitizers/, never ours.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc)
# Ninja builds the many targets side by side; make builds the targets named on its command line
# one after another, which leaves a core idle for most of the build.
generator=()
if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake --preset sanitize "${generator[@]}" -DVELLUMARY_FUZZ_SECONDS="$seconds" >/dev/null
mapfile -t tests < <(ctest --preset sanitize -N | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build --preset sanitize --parallel "$jobs" --target "${tests[@]}"
ctest --preset sanitize --parallel "$jobs"
