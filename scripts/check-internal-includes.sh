#!/usr/bin/env bash
# Fails, naming the includes, when a file includes a header of another
# folder's internal/: what X/internal/ holds is X's own, and only the files
# under X (its sub-folders, its tests/ among them) may include it; what other
# folders need is in X's public files. Both forms of include count:
# <name/area/internal/file.h> and a quoted path from the including file's
# folder ("../area/internal/file.h"); each is resolved as the compiler does,
# the including file's folder first, then src/libs, src/plugins, src/app and
# src/platform. Product code, tests, test helpers, fuzz targets and
# benchmarks are all checked.
#   scripts/check-internal-includes.sh [folder ...]
# Without arguments: src and benchmarks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

source scripts/checked-folders.sh
existing=()
for folder in "${folders[@]}" src benchmarks; do
    [ -d "$folder" ] && existing+=("${folder%/}")
done

# One "file:line:include" line per include that names an internal/ folder,
# after the list of every header and source the includes may resolve to.
found=$( { find "${existing[@]}" -type f -print | sort -u | sed 's/^/file /'
           find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 \
               | xargs -0 -r grep -HnE '^\s*#\s*include\s*[<"][^>"]*internal/[^>"]*[>"]' || true
         } | awk '
    function normal(path,    n, part, out, i, k) {
        n = split(path, part, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (part[i] == "." || part[i] == "") continue
            if (part[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
            out[++k] = part[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    $1 == "file" && NF == 2 { known[$2]; next }
    {
        colon = index($0, ":"); file = normal(substr($0, 1, colon - 1))
        rest = substr($0, colon + 1); line = substr(rest, 1, index(rest, ":") - 1)
        match(rest, /[<"][^>"]+[>"]/)
        spelled = substr(rest, RSTART, RLENGTH)
        included = substr(spelled, 2, RLENGTH - 2)
        resolved = ""; local = ""
        if (substr(spelled, 1, 1) == "\"") {
            folder = file; sub(/\/[^\/]*$/, "", folder)
            local = normal(folder "/" included)
            if (local in known) resolved = local
        }
        split("src/libs src/plugins src/app src/platform", roots, " ")
        for (r = 1; r <= 4 && resolved == ""; r++) {
            candidate = normal(roots[r] "/" included)
            if (candidate in known) resolved = candidate
        }
        # Not found (generated, or outside the tree): a quoted one read from
        # the folder of the including file, the other under src/libs.
        if (resolved == "")
            resolved = local != "" ? local : normal("src/libs/" included)
        # The folder whose internal/ it is: the one above its first internal/.
        owner = resolved
        if (!sub(/\/internal\/.*$/, "", owner)) next
        if (substr(file, 1, length(owner) + 1) == owner "/") next
        print owner "\t" file ":" line " " spelled
    }' | sort)

if [ -n "$found" ]; then
    echo "Includes of another folder's internal/ (only the folder's own files may include" >&2
    echo "it; move what other folders need into the folder's public files):" >&2
    echo "$found" | awk -F'\t' '
        $1 != last { print "  " $1 "/internal/ from outside " $1 ":"; last = $1 }
        { print "    " $2 }' >&2
    exit 1
fi
echo "internal/ folders: included only from inside their folders (${folders[*]})"
