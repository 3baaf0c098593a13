#!/usr/bin/env bash
# Lists the C++ files whose text differs from what clang-format (Debian's, with the tree's
# .clang-format) makes of them, and exits with 1 when there is any. It changes nothing.
#
#   bash scripts/check-format.sh [--diff] [FILE...]
#
# Without files it checks every tracked .cpp and .h file; --diff also prints each difference.
set -euo pipefail
cd "$(dirname "$0")/.."

show_diff=0
if [ "${1:-}" = "--diff" ]; then
    show_diff=1
    shift
fi
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi

differ=0
for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        echo "$f"
        differ=$((differ + 1))
        if [ "$show_diff" = 1 ]; then
            clang-format --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - || true
        fi
    fi
done
if [ "$differ" -gt 0 ]; then
    echo "check-format: $differ of ${#files[@]} files differ from clang-format's output" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files as clang-format writes them"
