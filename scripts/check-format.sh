#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source differs from what
# clang-format makes of it under the project's .clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format is not installed" >&2
    exit 1
fi

# One clang-format run per batch of files; --dry-run names each file that
# would change.
bad=$(git ls-files -z -- '*.c' '*.cpp' '*.h' \
    | xargs -0 -r -n 200 -P "$(nproc)" "$format" --style=file --dry-run 2>&1 \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' \
    | sort -u)

if [ -n "$bad" ]; then
    echo "These sources are not formatted (run: clang-format -i <file>):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    exit 1
fi
