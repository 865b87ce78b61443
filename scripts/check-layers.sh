#!/usr/bin/env bash
# Checks the include arrows under src/ twice: between folders, against the table of layers
# below, and between libraries, against what each library links in its CMakeLists.txt. Each
# folder may include its own headers and those of the folders below it; each library may
# include its own headers and those of the libraries it links, directly or through others, so
# a folder's logic library never includes its window library's headers, although both share the
# folder's include path. The build catches most of this through each library's include paths;
# this check names the offending file where the compiler would only say that a header is
# missing, and catches what shared include paths let through.
set -euo pipefail
cd "$(dirname "$0")/../src"

# folder: the folders it may include from
declare -A allowed=(
    [base]=""
    [settings]="base"
    [platform]="base"
    [widgets]="base settings"
    [pictures]="base settings widgets"
    [text]="base settings platform widgets pictures"
    [find]="base settings platform widgets pictures text"
    [search]="base settings platform widgets"
    [references]="base settings platform widgets pictures text"
    [update]="base settings platform widgets"
    [prefs]="base settings platform widgets update"
    [preview]="base settings platform widgets"
    [commands]="base settings platform widgets pictures text find references update prefs"
    [window]="base settings platform widgets pictures text find search references update prefs preview commands"
    [app]="base settings platform widgets pictures text find search references update prefs preview commands window"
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

# The libraries: which files each is built of and which libraries of ours it links, read from
# the add_library and target_link_libraries calls (each up to its closing parenthesis).
declare -A libraryOf links
while IFS=$'\t' read -r kind library rest; do
    if [[ $kind == files ]]; then
        for file in $rest; do
            libraryOf[$file]=$library
        done
    else
        links[$library]="${links[$library]:-} $rest"
    fi
done < <(for cmake in */CMakeLists.txt; do
    awk -v folder="${cmake%/CMakeLists.txt}" '
        function flush() {
            if (call == "add_library") {
                files = ""
                for (i = 3; i <= n; i++)
                    if (words[i] ~ /\.(cpp|h)$/ && words[i] !~ /^\$/)
                        files = files " " folder "/" words[i]
                printf "files\t%s\t%s\n", words[1], files
            } else if (call == "target_link_libraries") {
                libs = ""
                for (i = 2; i <= n; i++)
                    if (words[i] ~ /^vellumary_/)
                        libs = libs " " words[i]
                printf "links\t%s\t%s\n", words[1], libs
            }
            call = ""
        }
        /^(add_library|target_link_libraries)\(/ {
            call = $0; sub(/\(.*/, "", call)
            line = $0; sub(/^[a-z_]*\(/, "", line)
            n = 0
        }
        call != "" {
            if (line == "") line = $0
            sub(/#.*/, "", line)
            done = index(line, ")") > 0
            sub(/\).*/, "", line)
            count = split(line, parts, /[ \t]+/)
            for (i = 1; i <= count; i++)
                if (parts[i] != "") words[++n] = parts[i]
            line = ""
            if (done) flush()
        }' "$cmake"
done)

# Everything a library may include from: itself and what it links, followed through.
declare -A reach
reachOf() {
    local library=$1
    if [[ -z ${reach[$library]:-} ]]; then
        local seen=" $library " todo=(${links[$library]:-}) next
        while [[ ${#todo[@]} -gt 0 ]]; do
            next=${todo[0]}
            todo=("${todo[@]:1}")
            [[ $seen == *" $next "* ]] && continue
            seen+="$next "
            todo+=(${links[$next]:-})
        done
        reach[$library]=$seen
    fi
    printf '%s' "${reach[$library]}"
}

declare -A arrows libraryArrows
failed=0
while IFS= read -r file; do
    from=${file%%/*}
    if [[ ! -v allowed[$from] ]]; then
        echo "check-layers: src/$from/ is in no layer; add it to scripts/check-layers.sh" >&2
        failed=1
        continue
    fi
    fromLibrary=${libraryOf[$file]:-}
    if [[ -z $fromLibrary && $file != */engine/* && $file != app/main.cpp ]]; then
        echo "check-layers: src/$file is in no library's CMakeLists.txt" >&2
        failed=1
    fi
    while IFS= read -r name; do
        to=${folderOf[$name]:-}
        [[ -z $to ]] && continue
        if [[ $to != "$from" ]]; then
            arrows["$from -> $to"]=$(( ${arrows["$from -> $to"]:-0} + 1 ))
            if [[ " ${allowed[$from]} " != *" $to "* ]]; then
                echo "check-layers: src/$file includes $name from $to/, above or beside $from/" >&2
                failed=1
            fi
        fi
        [[ -z $fromLibrary ]] && continue
        header=$(find "$to" -name "$name" -printf '%p\n' -quit)
        toLibrary=${libraryOf[$header]:-}
        [[ -z $toLibrary || $toLibrary == "$fromLibrary" ]] && continue
        libraryArrows["$fromLibrary -> $toLibrary"]=1
        if [[ $(reachOf "$fromLibrary") != *" $toLibrary "* ]]; then
            echo "check-layers: src/$file ($fromLibrary) includes $name of $toLibrary, which it does not link" >&2
            failed=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -printf '%P\n' -o -name '*.h' -printf '%P\n' | sort)

echo "Include arrows between folders (includes):"
for arrow in "${!arrows[@]}"; do
    printf '  %-26s %s\n' "$arrow" "${arrows[$arrow]}"
done | sort
echo "Include arrows between libraries:"
for arrow in "${!libraryArrows[@]}"; do
    printf '  %s\n' "$arrow"
done | sort
exit $failed
