#!/usr/bin/env bash
# Lists the include arrows between the folders under src/ and fails when one runs against the
# layers: each folder may include its own headers and those of the folders below it, as the
# table says. The build enforces the same through each library's include paths; this check
# names the offending file where the compiler would only say that a header is missing.
set -euo pipefail
cd "$(dirname "$0")/../src"

# folder: the folders it may include from
declare -A allowed=(
    [base]=""
    [settings]="base"
    [platform]="base"
    [widgets]="base settings"
    [text]="base settings platform widgets"
    [find]="base settings platform widgets text"
    [search]="base settings platform widgets"
    [references]="base settings platform widgets text"
    [update]="base settings platform widgets"
    [prefs]="base settings platform widgets update"
    [preview]="base settings platform widgets"
    [browser]="base settings platform widgets text find search references update prefs preview"
    [app]="base settings platform widgets text find search references update prefs preview browser"
)

declare -A folderOf
while IFS= read -r header; do
    name=${header##*/}
    folder=${header%%/*}
    if [[ -n ${folderOf[$name]:-} ]]; then
        echo "check-layers: $name is in both ${folderOf[$name]}/ and $folder/" >&2
        exit 1
    fi
    folderOf[$name]=$folder
done < <(find . -name '*.h' -printf '%P\n')

declare -A arrows
failed=0
while IFS= read -r file; do
    from=${file%%/*}
    if [[ ! -v allowed[$from] ]]; then
        echo "check-layers: src/$from/ is in no layer; add it to scripts/check-layers.sh" >&2
        failed=1
        continue
    fi
    while IFS= read -r name; do
        to=${folderOf[$name]:-}
        [[ -z $to || $to == "$from" ]] && continue
        arrows["$from -> $to"]=$(( ${arrows["$from -> $to"]:-0} + 1 ))
        if [[ " ${allowed[$from]} " != *" $to "* ]]; then
            echo "check-layers: src/$file includes $name from $to/, above or beside $from/" >&2
            failed=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -printf '%P\n' -o -name '*.h' -printf '%P\n' | sort)

echo "Include arrows between folders (includes):"
for arrow in "${!arrows[@]}"; do
    printf '  %-26s %s\n' "$arrow" "${arrows[$arrow]}"
done | sort
exit $failed
