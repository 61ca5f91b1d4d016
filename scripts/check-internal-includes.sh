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
# The namespace is held to the same rule: what a library declares in its
# N::Internal is its own, and a file of another library, plug-in, program or
# benchmark that names it (as N::Internal::Name, or as Internal::Name inside
# namespace N) fails the check, named with its line. What others use has its
# public name in N. A library is a folder under src/libs, src/plugins,
# src/app or src/platform, or a benchmark's folder.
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

# Names another library may still use until they get a public name, each
# with its reason in a comment; none today.
known_crossings=(
)

# One "N::Internal<TAB>file:line name" line per name of another library's
# N::Internal. Each line is read in its namespaces (followed by the braces,
# comments and literals left out); a name belongs to the libraries that
# declare it at the level of N::Internal (a class, a forward declaration
# aside, an enum, an alias, a function or a variable), a name declared
# nowhere to those that declare anything in N::Internal.
crossed=$(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -zu \
    | xargs -0 -r awk '{ print FILENAME "\t" FNR "\t" $0 }' \
    | awk -v checked="${folders[*]}" -v known="${known_crossings[*]}" '
    function library(path) {
        if (match(path, /^src\/(libs|plugins|app|platform)\/[^\/]+/)) return substr(path, 1, RLENGTH)
        if (match(path, /^benchmarks\/[^\/]+/)) return substr(path, 1, RLENGTH)
        return path
    }
    function scope(    s, i) {
        s = ""
        for (i = 1; i <= depth; i++)
            if (stack[i] != "" && stack[i] != "-") s = s (s == "" ? "" : "::") stack[i]
        return s
    }
    function inChecked(path,    n, f, i) {
        n = split(checked, f, " ")
        for (i = 1; i <= n; i++) if (path == f[i] || index(path, f[i] "/") == 1) return 1
        return 0
    }
    BEGIN { n = split(known, k, " "); for (i = 1; i <= n; i++) allowed[k[i]] }
    {
        file = $1; line = $2; text = $0; sub(/^[^\t]*\t[^\t]*\t/, "", text)
        if (file != current) { current = file; depth = 0; comment = 0 }
        code = text
        if (comment) { if (!sub(/^.*\*\//, "", code)) next; comment = 0 }
        gsub(/\\./, "", code); gsub(/"[^"]*"/, "\"\"", code); gsub(/\047[^\047]*\047/, "\047\047", code)
        gsub(/\/\*([^*]|\*[^\/])*\*\//, "", code); sub(/\/\/.*$/, "", code)
        if (sub(/\/\*.*$/, "", code)) comment = 1
        opening = ""
        if (match(code, /^[ \t]*(inline[ \t]+)?namespace[ \t]*[A-Za-z0-9_:]*[ \t]*\{/)) {
            opening = code; sub(/^[ \t]*(inline[ \t]+)?namespace[ \t]*/, "", opening)
            sub(/[ \t]*\{.*$/, "", opening)
            if (opening == "") opening = "-"
        }
        here = scope(); level = depth == 0 || stack[depth] != ""
        for (c = 1; c <= length(code); c++) {
            ch = substr(code, c, 1)
            if (ch == "{") { stack[++depth] = opening; opening = "" }
            else if (ch == "}" && depth > 0) depth--
        }
        if (code ~ /^[ \t]*(inline[ \t]+)?namespace/) next
        if (inChecked(file) && code ~ /Internal::/) { uses++; F[uses] = file; L[uses] = line; S[uses] = here; T[uses] = code }
        if (!level || here !~ /(^|::)Internal$/) next
        space = here; sub(/(^|::)Internal$/, "", space)
        declared = ""
        if (match(code, /^(class|struct|union|enum( class| struct)?)[ \t]+([A-Z_]+_EXPORT[ \t]+)?[A-Za-z_][A-Za-z0-9_]*/)) {
            d = substr(code, 1, RLENGTH); sub(/^.*[ \t]/, "", d)
            if (substr(code, RLENGTH + 1) !~ /^[ \t]*;/) declared = d
        } else if (match(code, /^using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=/)) {
            d = substr(code, 1, RLENGTH); sub(/^using[ \t]+/, "", d); sub(/[ \t]*=$/, "", d); declared = d
        } else if (code ~ /^[A-Za-z]/ && code !~ /^(return|using|typedef|template|friend|Q_[A-Z_]+)[^A-Za-z0-9_]/ \
                   && match(code, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
            d = substr(code, RSTART, RLENGTH); sub(/[ \t]*\($/, "", d); declared = d
        } else if (match(code, /^[A-Za-z_][A-Za-z0-9_:<>, ]*[ \t&*]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(=|;|\{|\[)/)) {
            d = substr(code, 1, RLENGTH); sub(/[ \t]*(=|;|\{|\[)$/, "", d); sub(/^.*[ \t&*]/, "", d); declared = d
        }
        if (declared != "") { owner[space "::" declared, library(file)]; named[space "::" declared] }
        spaceOwner[space, library(file)]; spaces[space]
    }
    END {
        for (i = 1; i <= uses; i++) {
            text = T[i]; lib = library(F[i])
            while (match(text, /(::)?([A-Za-z_][A-Za-z0-9_]*::)*Internal::[A-Za-z_][A-Za-z0-9_]*/)) {
                used = substr(text, RSTART, RLENGTH); before = substr(text, 1, RSTART - 1)
                text = substr(text, RSTART + RLENGTH)
                if (before ~ /[A-Za-z0-9_]$/) continue
                sub(/^::/, "", used)
                name = used; sub(/^.*::/, "", name)
                written = used; sub(/(^|::)Internal::[A-Za-z0-9_]*$/, "", written)
                # The namespace meant: the innermost around the line where
                # the name, else anything, is declared in its Internal.
                space = ""; loose = ""
                n = split(S[i], part, "::")
                for (j = n; j >= 0 && space == ""; j--) {
                    prefix = ""
                    for (m = 1; m <= j; m++) prefix = prefix (prefix == "" ? "" : "::") part[m]
                    candidate = written == "" ? prefix : (prefix == "" ? written : prefix "::" written)
                    if ((candidate "::" name) in named) space = candidate
                    else if (loose == "" && candidate in spaces) loose = candidate
                }
                if (space == "") space = loose
                if (space == "" || (space "::Internal::" name) in allowed) continue
                if ((space "::" name) in named) { if ((space "::" name, lib) in owner) continue }
                else if ((space, lib) in spaceOwner) continue
                print space "::Internal\t" F[i] ":" L[i] " " used
            }
        }
    }' | sort -u)

if [ -n "$found" ]; then
    echo "Includes of another folder's internal/ (only the folder's own files may include" >&2
    echo "it; move what other folders need into the folder's public files):" >&2
    echo "$found" | awk -F'\t' '
        $1 != last { print "  " $1 "/internal/ from outside " $1 ":"; last = $1 }
        { print "    " $2 }' >&2
fi
if [ -n "$crossed" ]; then
    echo "Names of another library's Internal namespace (only the library's own files may" >&2
    echo "name them; give what others use its public name outside Internal):" >&2
    echo "$crossed" | awk -F'\t' '
        $1 != last { print "  " $1 " from outside the library that declares it:"; last = $1 }
        { print "    " $2 }' >&2
fi
[ -z "$found" ] && [ -z "$crossed" ] || exit 1
echo "internal/ folders: included only from inside their folders (${folders[*]})"
echo "Internal namespaces: named only inside the libraries that declare them"
