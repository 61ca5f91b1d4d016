#!/usr/bin/env bash
# Fails, naming each, when product code builds a form by hand instead of
# from a designer file (forms are .ui files that uic compiles into Ui_
# classes in the build tree):
# - a class or struct named Ui_... defined in a source (a form's class is
#   uic's; a declaration of one, `class Ui_Form;`, is no form);
# - any function with five or more form lines, whatever its length (a
#   limit given lets other functions than setupUi of up to that many lines
#   pass; the test command gives none).
# A form line makes a Qt widget or layout (`new QLabel`, `new QHBoxLayout`,
# `new QSpacerItem`) or puts one in a layout (addWidget, addLayout, addRow,
# addSpacing, addStretch, and addItem of a new item or of one variable, not
# a choice's text added to a combo box). Using a designer form builds none:
# its setupUi, a property set on one of its widgets (`ui->name->setText(`,
# `form->name->set...`) and an item added to one of its lists or boxes
# (`ui->comboBoxName->addItem(`) are no form lines.
# Lengths and product code are those of scripts/check-function-length.sh
# (src/ without tests, testing and fuzz folders and src/libs/testsupport);
# comments are not read. Columns: lines, form lines, where, name.
#   scripts/check-hand-built-forms.sh [limit] [file or folder ...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

limit=0
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    limit=$1
    shift
fi
[ $# -gt 0 ] || set -- src

# Every function with its length (limit 0 lists them all), by file and line.
functions=$(mktemp)
trap 'rm -f "$functions"' EXIT
(scripts/check-function-length.sh 0 "$@" || true) | awk 'NR > 1 {
        at = match($2, /:[0-9]+$/)
        if (at) print substr($2, 1, at - 1), substr($2, at + 1), $1, $3
    }' | sort -k1,1 -k2,2n > "$functions"
files=$(find "$@" \( -name tests -o -name testing -o -name fuzz -o -path src/libs/testsupport \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
[ -n "$files" ] || { echo "No sources under $*." >&2; exit 1; }

found=$(echo "$files" | xargs awk -v limit="$limit" -v functions="$functions" '
    BEGIN {
        while ((getline row < functions) > 0) {
            split(row, part, " ")
            f = part[1]; k = ++count[f]
            fnFirst[f, k] = part[2] + 0; fnLast[f, k] = part[2] + part[3] - 1
            fnName[f, k] = part[4]; fnLines[f, k] = part[3] + 0; fnForms[f, k] = 0
        }
        FORM = "new[ \t]+Q[A-Za-z]*(Layout|Label|Button|Box|Edit|Widget|Frame|Splitter|Area|Bar)([^A-Za-z0-9_]|$)" \
               "|new[ \t]+QSpacerItem([^A-Za-z0-9_]|$)" \
               "|->[ \t]*(addWidget|addLayout|addRow|addSpacing|addStretch)[ \t]*\\(" \
               "|->[ \t]*addItem[ \t]*\\([ \t]*(new[ \t]|[A-Za-z_][A-Za-z0-9_]*[ \t]*\\))"
        # An item of a list or box of a designer form, not an item of a layout.
        FORM_ITEM = "(^|[^A-Za-z0-9_])(ui|form)->[A-Za-z0-9_]+->[ \t]*addItem[ \t]*\\("
    }
    # Whether the line adds an item to a list or box of a designer form and
    # makes no widget or layout.
    function formItemOnly(text,    rest) {
        if (text !~ FORM_ITEM) return 0
        rest = text; gsub(/->[ \t]*addItem[ \t]*\(/, "", rest)
        return rest !~ FORM
    }
    # The line without comments and the contents of its literals.
    function code(line,    out, c, i, n, q) {
        out = ""; n = length(line); i = 1
        while (i <= n) {
            c = substr(line, i, 1)
            if (inComment) {
                if (substr(line, i, 2) == "*/") { inComment = 0; i += 2 } else i++
                continue
            }
            if (c == "\"" || c == "\047") {
                q = c; out = out c; i++
                while (i <= n && substr(line, i, 1) != q) i += substr(line, i, 1) == "\\" ? 2 : 1
                out = out q; i++
                continue
            }
            if (substr(line, i, 2) == "//") break
            if (substr(line, i, 2) == "/*") { inComment = 1; i += 2; continue }
            out = out c; i++
        }
        return out
    }
    FNR == 1 { file = FILENAME; sub(/^\.\//, "", file); inComment = 0; k = 1; pendingUi = "" }
    {
        text = code($0)
        # A form class typed in: class Ui_Name ... { (a body, not a declaration).
        if (text ~ /(^|[^A-Za-z0-9_])(class|struct)[ \t]+Ui_[A-Za-z0-9_]+[^;]*$/ || pendingUi != "") {
            if (pendingUi == "") {
                pendingUi = text; sub(/.*(class|struct)[ \t]+/, "", pendingUi); sub(/[^A-Za-z0-9_].*/, "", pendingUi)
                pendingLine = FNR
            }
            if (text ~ /\{/) { printf "  %4s  %4s  %s:%d  class %s\n", "-", "-", file, pendingLine, pendingUi; pendingUi = "" }
            else if (text ~ /;/) pendingUi = ""
        }
        while (k <= count[file] && fnLast[file, k] < FNR) k++
        if (k <= count[file] && fnFirst[file, k] <= FNR && text ~ FORM && !formItemOnly(text)) fnForms[file, k]++
    }
    END {
        for (f in count)
            for (k = 1; k <= count[f]; k++) {
                name = fnName[f, k]; method = name; sub(/.*::/, "", method)
                if (fnForms[f, k] < 5) continue
                if (method != "setupUi" && fnLines[f, k] <= limit) continue
                printf "  %4d  %4d  %s:%d  %s\n", fnLines[f, k], fnForms[f, k], f, fnFirst[f, k], name
            }
    }' | sort -k3)

if [ -z "$found" ]; then
    if [ "$limit" -eq 0 ]; then
        echo "No form built by hand: no Ui_ class typed in and no function with five form lines."
    else
        echo "No form built by hand: no Ui_ class typed in, no setupUi and no function over $limit lines with five form lines."
    fi
    exit 0
fi
echo "Forms built by hand (move them into designer .ui files; lines, form lines, where, name):"
echo "$found"
exit 1
