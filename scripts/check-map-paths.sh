#!/usr/bin/env bash
# Fails on a file or folder that the developers' manuals name in backquotes and that is gone:
# ARCHITECTURE.md, tests/README.md, bench/README.md, tools/artgen/README.md. A name with a folder
# is looked for from the root, under src/ and under tests/; a bare file name anywhere in the
# code. Patterns (<folder>, *) and what the build makes are left alone. Prints one line a fault.
#
#   scripts/check-map-paths.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

stale=0
for manual in ARCHITECTURE.md tests/README.md bench/README.md tools/artgen/README.md; do
    for name in $(grep -o '`[^` ]*`' "$manual" | tr -d '`' | sort -u); do
        case "$name" in *'<'* | *'*'* | build* | Player/*) continue ;; esac
        [[ "$name" == */* || "$name" =~ \.(h|cpp|sh|txt|cmake|md|py)$ ]] || continue
        path="${name%/}"
        [[ -e "$path" || -e "src/$path" || -e "tests/$path" ]] && continue
        if [[ "$path" != */* ]] && [[ -n "$(find src tests bench tools scripts fuzz -name "$path" -print -quit)" ]]; then
            continue
        fi
        echo "$manual: $name is gone"
        stale=$((stale + 1))
    done
done
exit $((stale > 0))
