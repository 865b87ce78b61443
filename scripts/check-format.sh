#!/usr/bin/env bash
# Fails when a tracked C++ file under src/, tests/ or bench/ is not laid out as .clang-format
# says, and names each such file; `clang-format -i FILE` lays one out.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (apt-get install clang-format)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h')
if ! report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    echo "check-format: not laid out as .clang-format says:" >&2
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/  \1/p' <<<"$report" | sort -u >&2
    exit 1
fi
echo "check-format: ${#files[@]} files laid out as .clang-format says"
