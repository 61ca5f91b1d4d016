#!/usr/bin/env bash
# Fails, naming the file, the line and what it found, where code takes back
# what the one way off the window's thread does for it:
# - a call of stopReceiving() outside the capture framework
#   (src/libs/corvane/capture, its tests included): a capture hands its
#   readings and its end to the receiver's own thread, and a receiver that
#   goes stops receiving by itself, so no receiver stops by hand;
# - ExcludeUserInputEvents in product code (not in tests, testing or fuzz
#   folders, src/libs/testsupport or benchmarks): a local event loop that
#   holds the user's input back while the window waits on a meter or a file,
#   input then executed later.
# Line comments and the contents of string literals are not read.
#   scripts/check-window-waits.sh [folder ...]
# Without arguments: src and benchmarks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

framework=src/libs/corvane/capture
source scripts/checked-folders.sh

# The sources' lines as file:line:code, without line comments and with
# empty literals.
code() {
    find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z \
        | xargs -0 -r awk '
        FNR == 1 { file = FILENAME; sub(/^\.\//, "", file) }
        {
            line = $0
            gsub(/\\./, "", line)
            gsub(/"[^"]*"/, "\"\"", line)
            gsub(/\047[^\047]*\047/, "\047\047", line)
            sub(/\/\/.*/, "", line)
            print file ":" FNR ":" line
        }'
}

stops=$(code "${folders[@]}" | grep -E 'stopReceiving[[:space:]]*\(' \
    | grep -vE "^$framework/" || true)
product_sources
held=""
# (Without product files find would read the working folder.)
[ ${#product[@]} -eq 0 ] || held=$(code "${product[@]}" | grep -E 'ExcludeUserInputEvents' || true)

if [ -n "$stops" ]; then
    echo "stopReceiving() outside the capture framework (a receiver stops" >&2
    echo "receiving when it goes; the capture hands it its readings on its thread):" >&2
    echo "$stops" | sed 's/^/  /' >&2
fi
if [ -n "$held" ]; then
    echo "ExcludeUserInputEvents in product code (the window waits for nothing:" >&2
    echo "watch a future and refuse in words what cannot be taken meanwhile):" >&2
    echo "$held" | sed 's/^/  /' >&2
fi
[ -z "$stops$held" ] || exit 1
echo "window waits: no receiver stops by hand, no input held back (${folders[*]})"
