#!/usr/bin/env bash
# Runs clang-tidy, with the checks .clang-tidy chooses, on every tracked .cpp file under src/,
# tests/, bench/ and tools/ (or on the files given after the build folder), prints the
# findings and their count for each check, and fails when there is any. A development check:
# CI does not run it.
#
#   scripts/check-tidy.sh [BUILD_FOLDER [FILE...]]
#
# The build folder (build-tidy/ unless given) is configured to compile one file at a time
# without precompiled headers, as clang-tidy reads each file on its own. The code moc writes
# is made there first; its steps wait for the libraries each target links, so a first run
# builds those too.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-tidy}
shift || true
generator=()
if [ ! -f "$folder/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S . -B "$folder" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DVELLUMARY_UNITY=OFF \
    -DVELLUMARY_PCH=OFF -DVELLUMARY_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t autogen < <(cmake --build "$folder" --target help |
    sed -n 's/^\(\.\.\. \)\?\([A-Za-z0-9_]*_autogen\)\(: .*\)\?$/\2/p')
# A file that does not compile is reported by clang-tidy itself; the others' moc code is made.
keepGoing=()
[ -f "$folder/build.ninja" ] && keepGoing=(-- -k 0)
cmake --build "$folder" --parallel "$(nproc)" --target "${autogen[@]}" "${keepGoing[@]}" \
    >/dev/null 2>&1 || true

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'tools/*.cpp')
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
for i in "${!files[@]}"; do
    [[ ${files[$i]} == /* ]] || files[$i]=$PWD/${files[$i]}
done
# run-clang-tidy colours its output whatever it is written to. What moc wrote into the build
# folder is not ours to change.
built=$(cd "$folder" && pwd)/
run-clang-tidy -quiet -p "$folder" -j "$(nproc)" "${files[@]}" 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*: (warning|error): ' | grep -vF "$built" |
    sort -u >"$report" || true
cat "$report"
sed -n 's/.*\[\([a-z0-9.,-]*\)\]$/\1/p' "$report" | sort | uniq -c | sort -rn
findings=$(wc -l <"$report")
echo "check-tidy: $findings findings"
[ "$findings" -eq 0 ]
