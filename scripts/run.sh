#!/usr/bin/env bash
# Command 1: install what is missing, build the release programs and start the
# main program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"

dir=$(configure release)
cmake --build "$dir" --parallel "$JOBS"

if [ -x "$dir/bin/vistrel" ]; then
    exec "$dir/bin/vistrel" "$@"
fi
echo "The main program vistrel is not built yet. Programs in $dir/bin:"
found=0
for program in vistrel Verilab Toolvane Tessview; do
    if [ -x "$dir/bin/$program" ]; then
        echo "  $program"
        found=1
    fi
done
[ $found -eq 1 ] || echo "  (none yet)"
echo "Libraries in $dir/lib:"
ls "$dir/lib" | sed -n 's/^lib\(.*\)\.so$/  \1/p'
