#!/usr/bin/env bash
# Builds the tree with clang and ThreadSanitizer, in a build folder of its own,
# and runs the chosen tests with the project's suppressions (cmake/tsan.supp):
#   scripts/tsan.sh [ctest arguments]        e.g.  scripts/tsan.sh -R tovani
# Exits non-zero when a test fails or ThreadSanitizer reports a race.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"

dir=$(configure tsan)
cmake --build "$dir" --parallel "$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS" "$@"
