#!/usr/bin/env bash
# Fails, naming the includes, when two folders of a plug-in or library include
# each other through any chain: the folders of a plug-in or library
# (src/plugins/<name>/<area>/, src/libs/<name>/<area>/) are layers whose
# includes run one way. Both forms of include count: <name/area/file.h> and a
# quoted path from the including file's folder ("../area/file.h"). A file at
# the top of a plug-in or library counts as the areas it includes (itself or
# through other files at the top): a folder that includes it includes those
# areas, so that two folders cannot include each other through a header on
# top; a file at the top that includes no area is no edge. Tests, testing and
# fuzz folders sit on top of everything and are not counted; the code of a
# folder's own sub-folders counts as the folder's. Prints, for each plug-in or
# library checked, the includes between its folders that it found (or that
# there are none).
# The test support (src/libs/testsupport) sits above every library the same
# way: tests, test helpers and fuzz targets include it, product code (and
# benchmarks) never; checked when it is named or without arguments.
#   scripts/check-folder-cycles.sh [src/plugins/<name> | src/libs/<name> ...]
# Without arguments: every plug-in and library that has folders of code.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# What find leaves out: the folders of tests, test helpers and fuzz targets.
skip='( -name tests -o -name testing -o -name fuzz ) -prune -o'
# The folders of a plug-in or library that hold code, one a line.
code_folders() {
    find "$1" $skip -type f \( -name '*.h' -o -name '*.cpp' \) -print \
        | sed -nE "s|^$1/([^/]+)/.*|\1|p" | sort -u
}

testsupport=src/libs/testsupport
check_testsupport=0
if [ $# -gt 0 ]; then
    targets=()
    for target in "$@"; do
        if [ "${target%/}" = "$testsupport" ]; then
            check_testsupport=1
        else
            targets+=("$target")
        fi
    done
else
    check_testsupport=1
    targets=()
    for dir in src/plugins/*/ src/libs/*/; do
        dir=${dir%/}
        [ -n "$(code_folders "$dir")" ] && targets+=("$dir")
    done
fi

status=0
if [ $check_testsupport -eq 1 ]; then
    # Product code that includes the test support, one "file:line include" a
    # line.
    found=$(find src benchmarks $skip -path "$testsupport" -prune -o -type f \
                \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null \
                | xargs -0 -r grep -HnE '^\s*#\s*include\s*[<"]testsupport/' || true)
    if [ -n "$found" ]; then
        echo "$testsupport: product code includes it (only tests may):" >&2
        echo "$found" | sed 's/^/    /' >&2
        status=1
    else
        echo "$testsupport: included by tests only"
    fi
fi
for target in "${targets[@]+"${targets[@]}"}"; do
    target=${target%/}
    if [ ! -d "$target" ]; then
        echo "$target: no such folder" >&2
        status=1
        continue
    fi
    name=$(basename "$target")
    folders=$(code_folders "$target" | paste -sd ' ' -)
    # One "from to file:line include" line per include of another folder's
    # header. Quoted includes are taken from the including file's folder
    # first, as the compiler does, then as <name/...>.
    edges=$( { find "$target" $skip -type f -name '*.h' -print | sed 's/^/header /'
               find "$target" $skip -type f \( -name '*.h' -o -name '*.cpp' \) -print0 \
                   | xargs -0 -r grep -HnE '^\s*#\s*include\s*[<"][^>"]+[>"]' || true
             } | awk -v top="$target" -v name="$name" '
        function normal(path,    n, part, out, i, k, lead) {
            n = split(path, part, "/"); k = 0
            for (i = 1; i <= n; i++) {
                if (part[i] == "." || part[i] == "") continue
                if (part[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
                out[++k] = part[i]
            }
            lead = substr(path, 1, 1) == "/" ? "/" : ""
            path = ""
            for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
            return lead path
        }
        # The area (first folder under the top) of a path, or "" at the top.
        function area(path,    rest) {
            if (index(path, top "/") != 1) return ""
            rest = substr(path, length(top) + 2)
            if (index(rest, "/") == 0) return ""
            return substr(rest, 1, index(rest, "/") - 1)
        }
        $1 == "header" { header[$2]; next }
        {
            colon = index($0, ":"); file = substr($0, 1, colon - 1)
            rest = substr($0, colon + 1); line = substr(rest, 1, index(rest, ":") - 1)
            match(rest, /[<"][^>"]+[>"]/)
            spelled = substr(rest, RSTART, RLENGTH)
            included = substr(spelled, 2, RLENGTH - 2)
            resolved = ""
            if (substr(spelled, 1, 1) == "\"") {
                folder = file; sub(/\/[^\/]*$/, "", folder)
                candidate = normal(folder "/" included)
                if (candidate in header) resolved = candidate
            }
            if (resolved == "" && index(included, name "/") == 1)
                resolved = normal(top "/" substr(included, length(name) + 2))
            if (resolved == "") next
            n++; files[n] = file; lines[n] = line; spells[n] = spelled; targets[n] = resolved
        }
        function counted(folder) {
            return folder != "" && folder != "tests" && folder != "testing" && folder != "fuzz"
        }
        END {
            # The areas each file at the top includes, itself or through
            # other files at the top.
            for (i = 1; i <= n; i++) {
                if (area(files[i]) != "") continue
                to = area(targets[i])
                if (counted(to)) reached[files[i], to] = 1
                else if (to == "") below[files[i]] = below[files[i]] " " targets[i]
            }
            do {
                grew = 0
                for (f in below) {
                    m = split(below[f], via, " ")
                    for (k = 1; k <= m; k++)
                        for (key in reached) {
                            split(key, pair, SUBSEP)
                            if (pair[1] == via[k] && !((f, pair[2]) in reached)) {
                                reached[f, pair[2]] = 1; grew = 1
                            }
                        }
                }
            } while (grew)
            for (i = 1; i <= n; i++) {
                from = area(files[i]); to = area(targets[i])
                if (!counted(from)) continue
                if (to != "") {
                    if (counted(to) && from != to) print from, to, files[i] ":" lines[i], spells[i]
                    continue
                }
                for (key in reached) {
                    split(key, pair, SUBSEP)
                    if (pair[1] == targets[i] && pair[2] != from)
                        print from, pair[2], files[i] ":" lines[i], spells[i], \
                            "(on top, it includes " pair[2] "/)"
                }
            }
        }')

    if [ -z "$edges" ]; then
        echo "$target: no includes between its folders ($folders)"
        continue
    fi
    # The edges on a cycle: a -> b where b reaches a again.
    cyclic=$(echo "$edges" | awk '
        { if (!(($1, $2) in edge)) { edge[$1, $2]; next_of[$1] = next_of[$1] " " $2 }
          folders[$1]; folders[$2] }
        function reaches(from, to,    queue, seen, n, head, f, more, m, i) {
            n = split(next_of[from], queue, " "); head = 1
            while (head <= n) {
                f = queue[head++]
                if (f == to) return 1
                if (f in seen) continue
                seen[f]
                m = split(next_of[f], more, " ")
                for (i = 1; i <= m; i++) queue[++n] = more[i]
            }
            return 0
        }
        END { for (key in edge) { split(key, pair, SUBSEP); if (reaches(pair[2], pair[1])) print pair[1], pair[2] } }' \
        | sort)
    summary=$(echo "$edges" | awk '{ print $1 " -> " $2 }' | sort | uniq -c \
        | awk '{ n = $1; $1 = ""; printf "%s%s (%d)", (NR > 1 ? "," : ""), $0, n }')
    if [ -z "$cyclic" ]; then
        echo "$target: includes run one way between its folders ($folders):$summary"
        continue
    fi
    # The edges of a cycle with the fewest includes first: the likely back
    # edges.
    echo "$target: folders that include each other (includes must run one way;" >&2
    echo "the edges with the fewest includes come first):" >&2
    while read -r count from to; do
        echo "  $from -> $to, $count include(s):" >&2
        echo "$edges" | awk -v f="$from" -v t="$to" '$1 == f && $2 == t { $1 = ""; $2 = ""; print "   " $0 }' >&2
    done < <(while read -r from to; do
                 echo "$(echo "$edges" | awk -v f="$from" -v t="$to" '$1 == f && $2 == t' | wc -l) $from $to"
             done <<< "$cyclic" | sort -k1,1n -k2)
    status=1
done
exit $status
