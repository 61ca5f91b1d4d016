#!/usr/bin/env bash
# Lists the product functions longer than a limit (default 100 lines) and
# fails when there is one. Product code is every C++ source under src/ but
# tests, testing and fuzz folders and src/libs/testsupport/; designer forms
# are compiled by uic into the build tree and are not sources here. A
# function's length runs from the line of its name to the line of its closing
# brace; lambdas and local classes count as part of the function around them.
#   scripts/check-function-length.sh [limit] [file or folder ...]
#
# The sources are read by a brace counter, not a compiler: comments, string
# and character literals (raw strings too) and preprocessor lines are set
# aside first, then a brace opens a function body when the declaration before
# it ends with a parameter list (and qualifiers, a trailing return type or a
# constructor's initializers), at namespace or class scope.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

limit=100
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    limit=$1
    shift
fi
[ $# -gt 0 ] || set -- src

files=$(find "$@" \( -name tests -o -name testing -o -name fuzz -o -path src/libs/testsupport \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
[ -n "$files" ] || { echo "No sources under $*." >&2; exit 1; }

long=$(echo "$files" | xargs awk -v limit="$limit" '
    # ---- Pass 1, per line: the code without comments, literals and
    # preprocessor lines (a literal leaves its quotes, so that `extern ""`
    # still reads as a linkage block).
    function clean(line,    out, i, n, c, d, rest, at, k, start) {
        out = ""; n = length(line); i = 1
        if (state == 0 && (continued || line ~ /^[ \t]*#/)) {
            continued = line ~ /\\$/
            return ""
        }
        while (i <= n) {
            c = substr(line, i, 1)
            if (state == 1) {                       # block comment
                at = index(substr(line, i), "*/")
                if (at == 0) return out
                i += at + 1; state = 0; continue
            }
            if (state == 4) {                       # raw string
                at = index(substr(line, i), rawEnd)
                if (at == 0) return out
                i += at + length(rawEnd) - 1; state = 0; out = out "\""; continue
            }
            if (state == 2 || state == 3) {         # string or character
                if (c == "\\") { i += 2; continue }
                if ((state == 2 && c == "\"") || (state == 3 && c == "\047")) {
                    state = 0; out = out c
                }
                i++; continue
            }
            d = substr(line, i + 1, 1)
            if (c == "/" && d == "/") return out
            if (c == "/" && d == "*") { state = 1; i += 2; continue }
            if (c == "\"") {
                # R"delimiter( ... )delimiter", with an optional prefix.
                if (match(substr(line, 1, i - 1), /(^|[^A-Za-z0-9_])(u8|u|U|L)?R$/)) {
                    rest = substr(line, i + 1); k = index(rest, "(")
                    if (k > 0) {
                        rawEnd = ")" substr(rest, 1, k - 1) "\""
                        state = 4; out = out "\""; i += k + 1; continue
                    }
                }
                state = 2; out = out c; i++; continue
            }
            if (c == "\047") {
                # A digit separator (1\0471000) or a character literal.
                start = i - 1
                while (start > 0 && substr(line, start, 1) ~ /[A-Za-z0-9_.]/) start--
                if (start < i - 1 && substr(line, start + 1, 1) ~ /[0-9]/) { out = out c; i++; continue }
                state = 3; out = out c; i++; continue
            }
            out = out c; i++
        }
        if (state == 2 || state == 3) state = 0
        return out
    }

    # ---- Pass 2, per character of the cleaned code.
    function reset() {
        buf = ""; parens = 0; name = ""; nameLine = 0; chain = ""; chainLine = 0
        afterInit = 0; afterArrow = 0; assigned = 0; last = ""; lastSignificant = ""; prevColon = 0
    }
    function keyword(word) {
        return word ~ /^(noexcept|decltype|throw|alignas|sizeof|__attribute__|Q_[A-Z_]+|if|for|while|switch|return)$/
    }
    # What a brace at namespace or class scope opens.
    function kind(    text) {
        text = buf; sub(/[ \t]+$/, "", text)
        if (text ~ /(^|[^A-Za-z0-9_])namespace([^A-Za-z0-9_]|$)/ && parensSeen == 0) return "namespace"
        if (text ~ /(^|[^A-Za-z0-9_])extern[ \t]*""[ \t]*$/) return "namespace"
        if (assigned) return "other"
        if (afterInit) return (text ~ /[)}]$/) ? "function" : "init"
        if (name != "" && (afterArrow || text ~ /\)[ \t]*((const|volatile|override|final|noexcept|&|&&)[ \t]*)*$/))
            return "function"
        if (text ~ /(^|[^A-Za-z0-9_])(class|struct|union|enum)([^A-Za-z0-9_]|$)/) return "class"
        return "other"
    }
    function record(endLine,    length_, label) {
        length_ = endLine - fnLine + 1
        if (length_ > limit) {
            label = fnName
            if (scopeName[depth] != "" && index(label, "::") == 0) label = scopeName[depth] "::" label
            printf "%d %s:%d %s\n", length_, file, fnLine, label
        }
    }
    function analyse(    l, i, n, c, text, prev, next_, k) {
        depth = 0; skipTo = -1; reset(); parensSeen = 0
        for (l = 1; l <= lines; l++) {
            text = code[l]; n = length(text)
            for (i = 1; i <= n; i++) {
                c = substr(text, i, 1)
                if (skipTo >= 0) {                  # inside a body or initializer
                    if (c == "{") depth++
                    else if (c == "}") {
                        depth--
                        if (depth == skipTo) {
                            if (skipKind == "function") { record(l); reset(); parensSeen = 0 }
                            else { buf = buf "{}"; last = "}" }
                            skipTo = -1
                        }
                    }
                    continue
                }
                if (c == "{") {
                    k = kind()
                    if (k == "namespace" || k == "class") {
                        depth++; scopeName[depth] = (k == "class") ? className() : scopeName[depth - 1]
                        reset(); parensSeen = 0
                    } else {
                        skipKind = k; skipTo = depth; depth++
                        if (k == "function") { fnName = name; fnLine = nameLine }
                    }
                    continue
                }
                if (c == "}") { if (depth > 0) depth--; reset(); parensSeen = 0; continue }
                if (c == ";") { reset(); parensSeen = 0; continue }
                buf = buf c
                if (c ~ /[A-Za-z0-9_~]/) {
                    if (last !~ /[A-Za-z0-9_~:]/ || (last == ":" && prevColon != 2)) { chain = ""; chainLine = l }
                    chain = chain c; last = c; prevColon = 0; continue
                }
                if (c == ":") {
                    next_ = substr(text, i + 1, 1)
                    if (next_ == ":" || last == ":") {
                        chain = chain c; prevColon++; last = c; continue
                    }
                    # An access specifier ends what stood before it.
                    if (buf ~ /(public|protected|private|signals|slots|Q_SIGNALS|Q_SLOTS)[ \t]*:$/) { reset(); continue }
                    if (parens == 0 && lastSignificant == ")") afterInit = 1
                    last = c; lastSignificant = c; continue
                }
                # The name of an operator: operator==, operator<<, operator[],
                # operator() and the like.
                if (parens == 0 && chain ~ /(^|::)operator[^A-Za-z0-9_]*$/ && c !~ /[ \t]/ \
                    && (c != "(" || (substr(text, i + 1, 1) == ")" && chain ~ /operator$/))) {
                    if (c == "(") { chain = chain "()"; buf = buf ")"; i++ } else chain = chain c
                    last = c; lastSignificant = c; continue
                }
                if (c ~ /[ \t]/) { if (last ~ /[A-Za-z0-9_~]/) last = " "; continue }
                if (c == "(") {
                    if (parens == 0 && !afterInit && !afterArrow && chain != "" && last != ")" && !keyword(chain)) {
                        name = chain; nameLine = chainLine
                    }
                    parens++; parensSeen++
                } else if (c == ")") {
                    if (parens > 0) parens--
                } else if (c == ">" && last == "-" && parens == 0) {
                    afterArrow = 1
                } else if (c == "=" && parens == 0) {
                    prev = substr(text, i - 1, 1); next_ = substr(text, i + 1, 1)
                    if (prev !~ /[=!<>+*\/%&|^-]/ && next_ != "=" && chain !~ /operator$/) assigned = 1
                }
                last = c; lastSignificant = c
                if (c != "<" && c != ">" && c != "," && c != "*" && c != "&") chain = (c == ")") ? chain : ""
            }
            if (last ~ /[A-Za-z0-9_~]/) last = " "
        }
    }
    # The name of the class a brace opens: the word after class, struct or
    # union, before a base list.
    function className(    text, words, n, i, w) {
        text = buf; sub(/:[^:].*$/, "", text); gsub(/[^A-Za-z0-9_]+/, " ", text)
        n = split(text, words, " ")
        for (i = n; i >= 1; i--) {
            w = words[i]
            if (w ~ /^(final|class|struct|union|enum)$/) continue
            if (w ~ /^[A-Z][A-Z0-9_]*_EXPORT$/) continue
            return w
        }
        return ""
    }
    FNR == 1 && NR > 1 { analyse() }
    FNR == 1 { file = FILENAME; lines = 0; state = 0; continued = 0 }
    { code[++lines] = clean($0) }
    END { if (NR > 0) analyse() }
' | sort -k1,1nr -k2)

if [ -z "$long" ]; then
    echo "No product function over $limit lines."
    exit 0
fi
echo "Product functions over $limit lines (lines, where, name):"
echo "$long" | awk '{ printf "  %4d  %s  %s\n", $1, $2, $3 }'
exit 1
