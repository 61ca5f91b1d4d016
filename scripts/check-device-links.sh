#!/usr/bin/env bash
# Fails, naming each file and the library it should not load, when the
# device layer or the simulated meter of a built tree needs Qt's widgets:
# libmeter.so, libTovani.so and kvsimulator-serve stand on Qt Core (with
# Network and SerialPort), and the typed-number rule they check values by
# lives below the widgets. What a file loads is read with ldd (every
# library, the ones it loads through others too); for each one it should
# not load, the library it links directly that brings it is named.
#   scripts/check-device-links.sh <build tree>
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <build tree>" >&2
    exit 2
fi
tree=${1%/}
checked=(lib/libmeter.so lib/libTovani.so bin/kvsimulator-serve)
# The libraries of Qt's widgets and of its drawing, by the start of their names.
unwanted='^lib(Qt5Widgets|Qt5Gui)\.so'

# The names ldd lists for a file, one a line, with where each was found.
loaded() {
    ldd "$1" 2>/dev/null | awk '$2 == "=>" { print $1 "\t" $3 }'
}

problems=()
for file in "${checked[@]}"; do
    path=$tree/$file
    if [ ! -f "$path" ]; then
        problems+=("$file: not built in $tree")
        continue
    fi
    if ! listing=$(ldd "$path" 2>&1); then
        problems+=("$file: ldd could not read it: $listing")
        continue
    fi
    missing=$(awk '/not found/ { print $1 }' <<<"$listing" | paste -sd, -)
    if [ -n "$missing" ]; then
        problems+=("$file: libraries not found, so not checked: $missing")
        continue
    fi
    all=$(loaded "$path")
    bad=$(cut -f1 <<<"$all" | grep -E "$unwanted" | paste -sd, - || true)
    [ -n "$bad" ] || continue
    # The direct links that bring them: each library named in the file's own
    # dynamic section that is unwanted or loads an unwanted one.
    through=()
    for needed in $(readelf -d "$path" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        where=$(awk -F'\t' -v n="$needed" '$1 == n { print $2 }' <<<"$all")
        if grep -qE "$unwanted" <<<"$needed" \
            || { [ -n "$where" ] && loaded "$where" | cut -f1 | grep -qE "$unwanted"; }; then
            through+=("$needed")
        fi
    done
    problems+=("$file: ${bad//,/, } (through ${through[*]:-an unknown library})")
done

if [ ${#problems[@]} -gt 0 ]; then
    echo "The device layer and the simulator must not need Qt's widgets (Qt5Widgets, Qt5Gui):" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "${checked[*]}: no Qt5Widgets or Qt5Gui ($tree)"
