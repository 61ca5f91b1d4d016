#!/usr/bin/env bash
# Command 1: install what is missing, build the release programs and start
# one: the main program vistrel, or the one named by --program <name> (a
# companion program, or the simulated meter kvsimulator-serve and its
# maintenance tool kvmaintain). The remaining arguments go to the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program=vistrel
case "${1:-}" in
    --program)
        [ $# -ge 2 ] || { echo "run.sh: --program needs a program name" >&2; exit 2; }
        program=$2
        shift 2 ;;
    --program=*)
        program=${1#--program=}
        shift ;;
esac

"$ROOT/scripts/install-deps.sh"
dir=$(configure release)

# The names the build knows; anything else is refused before building.
known=$(cat "$dir/programs.txt")
if ! grep -qxF -- "$program" <<<"$known"; then
    echo "run.sh: unknown program '$program'. Programs:" >&2
    sed 's/^/  /' <<<"$known" >&2
    exit 2
fi

cmake --build "$dir" --parallel "$JOBS" --target "$program"
exec "$dir/bin/$program" "$@"
