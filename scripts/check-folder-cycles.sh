#!/usr/bin/env bash
# Fails, naming the includes, when two folders of a plug-in include each other
# through any chain: the folders of a plug-in (src/plugins/<name>/<area>/)
# are layers whose includes run one way. A folder's tests, testing and fuzz
# subfolders sit on top of everything and are not counted; the code of a
# folder's own subfolders counts as the folder's. Plug-ins to check are
# given as arguments (default: the calibration plug-in).
#   scripts/check-folder-cycles.sh [src/plugins/<name> ...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

status=0
for plugin in "${@:-src/plugins/mendora}"; do
    name=$(basename "$plugin")
    # One "from to file" line per include of another folder's header, as
    # #include <name/area/file.h>.
    edges=$(find "$plugin" -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) \
                -not -path '*/tests/*' -not -path '*/testing/*' -not -path '*/fuzz/*' -print0 \
        | xargs -0 -r grep -HoE "^\s*#\s*include\s*<$name/[a-z0-9_]+/" \
        | sed -E "s|^$plugin/([^/]+)/[^:]*:.*<$name/([^/]+)/$|\1 \2|" \
        | awk '$1 != $2' | sort -u)
    [ -n "$edges" ] || continue
    # Folders on a cycle: those that reach themselves through the edges.
    cyclic=$(echo "$edges" | awk '
        { next_of[$1] = next_of[$1] " " $2; folders[$1]; folders[$2] }
        END {
            for (start in folders) {
                delete seen; n = split(next_of[start], queue, " "); head = 1
                while (head <= n) {
                    f = queue[head++]
                    if (f == start) { print start; break }
                    if (f in seen) continue
                    seen[f]
                    m = split(next_of[f], more, " ")
                    for (i = 1; i <= m; i++) queue[++n] = more[i]
                }
            }
        }' | sort)
    if [ -n "$cyclic" ]; then
        echo "Folders of $plugin that include each other (includes must run one way):" >&2
        for folder in $cyclic; do
            echo "$edges" | awk -v f="$folder" '$1 == f { print "  " $1 " -> " $2 }' >&2
        done
        status=1
    fi
done
exit $status
