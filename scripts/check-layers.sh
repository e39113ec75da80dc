#!/usr/bin/env bash
# Checks the include rules of src/ (see docs/ARCHITECTURE.md, "Which folder includes which"):
#   platform/    includes nothing of the program
#   model/       includes model/ and platform/ (Qt Core only: its library links nothing else)
#   core/        includes core/, model/ and platform/
#   subsystems   (every other folder but mainwindow/) include core/, platform/ and subsystems
#   mainwindow/  may include anything
# and the include graph has no circle, neither between folders nor between headers. Prints each
# breach; exits 1 when there is one.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$src"

status=0
edges_folders=$(mktemp)
edges_headers=$(mktemp)
trap 'rm -f "$edges_folders" "$edges_headers"' EXIT

while IFS= read -r file; do
    from_folder="${file%%/*}"
    while IFS= read -r included; do
        [ -e "$included" ] || continue   # generated headers (Version.h) and system headers
        to_folder="${included%%/*}"
        allowed=1
        case "$from_folder" in
            platform) [ "$to_folder" = platform ] || allowed=0 ;;
            model) [ "$to_folder" = model ] || [ "$to_folder" = platform ] || allowed=0 ;;
            core) [ "$to_folder" = core ] || [ "$to_folder" = model ] || [ "$to_folder" = platform ] || allowed=0 ;;
            mainwindow) ;;
            *) [ "$to_folder" = mainwindow ] && allowed=0 ;;
        esac
        if [ "$allowed" = 0 ]; then
            echo "layer breach: $file includes $included"
            status=1
        fi
        [ "$from_folder" != "$to_folder" ] && echo "$from_folder $to_folder" >>"$edges_folders"
        case "$file" in *.h) echo "$file $included" >>"$edges_headers" ;; esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

for graph in "$edges_folders" "$edges_headers"; do
    if ! tsort "$graph" >/dev/null 2>"$graph.err"; then
        echo "include circle:"
        grep -v 'input contains a loop' "$graph.err" | sed 's/^tsort: /  /' | awk '!seen[$0]++'
        status=1
    fi
    rm -f "$graph.err"
done

[ "$status" = 0 ] && echo "layers OK"
exit "$status"
