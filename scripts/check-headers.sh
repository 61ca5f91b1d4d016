#!/usr/bin/env bash
# Fails, naming the lines, when a public header includes an internal one.
# Public headers are the ones at the top of a library, plug-in, program or
# platform directory (src/<kind>/<name>/*.h) and of its folders
# (src/<kind>/<name>/<area>/*.h, but for internal, tests, testing and fuzz
# folders); internal headers are those in an internal/ folder, of the same
# library or another. The same check by hand, for the top:
#   grep -nE '#\s*include\s*[<"][^>"]*internal/' src/*/*/*.h
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bad=$(find src -mindepth 3 -maxdepth 4 -name '*.h' \
    | awk -F/ 'NF == 4 || $4 !~ /^(internal|tests|testing|fuzz)$/' | sort \
    | xargs -r grep -nE '^\s*#\s*include\s*[<"][^>"]*internal/' || true)

if [ -n "$bad" ]; then
    echo "Public headers that include internal ones (declare what they need, or move" >&2
    echo "a contract that other libraries implement into a public header):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    exit 1
fi
