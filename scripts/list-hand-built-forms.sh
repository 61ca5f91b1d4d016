#!/usr/bin/env bash
# Lists the forms still built by hand in product code over a length (default
# 60 lines): every hand-written setupUi, and every constructor that makes,
# lays out or sets up widgets, by the function lengths of
# scripts/check-function-length.sh. A form from a designer file is compiled
# by uic into the build tree and is not listed. Columns: lines, form lines
# (lines that make a widget or layout, put one in a layout or set up one of
# the form's widgets), where, name. Tells only; always exits 0.
#   scripts/list-hand-built-forms.sh [limit] [file or folder ...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

limit=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    limit=$1
    shift
fi

formLine='new Q[A-Za-z]*(Layout|Label|Button|Box|Edit|Widget|Frame|Splitter|Area|Bar)\b|new QSpacerItem|->(addWidget|addLayout|addRow|addItem|addSpacing|addStretch|setupUi)\(|(ui|form)->[A-Za-z0-9_]+->set[A-Z]'

found=$( (scripts/check-function-length.sh "$limit" "$@" || true) | awk 'NR > 1 { print $1, $2, $3 }' |
    while read -r lines where name; do
        method=${name##*::}
        owner=${name%::*}
        owner=${owner##*::}
        [ "$method" = setupUi ] || [ "$method" = "$owner" ] || continue
        file=${where%:*}
        first=${where##*:}
        count=$(sed -n "${first},$((first + lines - 1))p" "$file" | grep -cE "$formLine" || true)
        [ "$method" = setupUi ] || [ "$count" -gt 0 ] || continue
        printf '  %4d  %4d  %s  %s\n' "$lines" "$count" "$where" "$name"
    done)

if [ -z "$found" ]; then
    echo "No form built by hand over $limit lines."
else
    echo "Forms built by hand over $limit lines (lines, form lines, where, name):"
    echo "$found"
fi
