#!/usr/bin/env bash
# Fails, naming the calls, when a dialog is run to its end (exec()) anywhere
# but in the dialog seam (src/libs/utils/dialogs/dialogseam.cpp): every
# dialog, message box and chooser of the programs runs through
# Utils::dialogSeam().runDialog (or the seam's boxes and choosers), where a
# test answers it. An exec() without arguments counts unless its receiver is
# declared in the same file as an event loop or an application object
# (QEventLoop, QCoreApplication, QGuiApplication, QApplication or a class
# whose name ends in Application) or it is the application's static
# Q…Application::exec(); a bare exec() or QDialog::exec() inside a class
# counts too. Comments and string literals are not read. Product code,
# tests, test helpers and benchmarks are all checked.
#   scripts/check-dialog-runs.sh [folder ...]
# Without arguments: src and benchmarks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seam=src/libs/utils/dialogs/dialogseam.cpp
source scripts/checked-folders.sh

found=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z \
    | xargs -0 -r awk -v seam="$seam" '
    FNR == 1 { file = FILENAME; sub(/^\.\//, "", file); inComment = 0 }
    {
        # The line without its comments and the contents of its literals.
        line = $0; out = ""
        while (line != "") {
            if (inComment) {
                end = index(line, "*/")
                if (end == 0) { line = ""; break }
                line = substr(line, end + 2); inComment = 0; continue
            }
            if (match(line, /\/\*|\/\/|"|\047/) == 0) { out = out line; break }
            out = out substr(line, 1, RSTART - 1)
            token = substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
            if (token == "//") break
            if (token == "/*") { inComment = 1; continue }
            # A literal: skip to its closing quote, escapes included.
            while (line != "") {
                c = substr(line, 1, 1)
                if (c == "\\") { line = substr(line, 3); continue }
                line = substr(line, 2)
                if (c == token) break
            }
            out = out token token
        }
        # Names declared as event loops or application objects, by type or
        # by what they are made as.
        text = out
        while (match(text, /(QEventLoop|[A-Za-z_]*Application)[ \t*&]+[A-Za-z_][A-Za-z_0-9]*/)) {
            decl = substr(text, RSTART, RLENGTH); sub(/^[A-Za-z_]+[ \t*&]+/, "", decl)
            loops[file, decl] = 1
            text = substr(text, RSTART + RLENGTH)
        }
        text = out
        while (match(text, /[A-Za-z_][A-Za-z_0-9]*[ \t]*=[ \t]*new[ \t]+(QEventLoop|[A-Za-z_]*Application)[^A-Za-z_0-9]/)) {
            decl = substr(text, RSTART, RLENGTH); sub(/[ \t]*=.*/, "", decl)
            loops[file, decl] = 1
            text = substr(text, RSTART + RLENGTH)
        }
        # Each exec() without arguments and what it is called on.
        text = out
        while (match(text, /[A-Za-z_0-9:]*[ \t]*(\.|->)?[ \t]*exec[ \t]*\([ \t]*\)/)) {
            call = substr(text, RSTART, RLENGTH); sub(/^[ \t]+/, "", call)
            before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
            text = substr(text, RSTART + RLENGTH)
            if (before ~ /[A-Za-z_0-9]/ || call ~ /^[A-Za-z_0-9]*exec/ && call !~ /^exec/ && call !~ /::/)
                continue
            receiver = call; sub(/[ \t]*(\.|->)?[ \t]*exec[ \t]*\([ \t]*\)$/, "", receiver)
            n++; callFile[n] = file; callLine[n] = FNR; callReceiver[n] = receiver; callText[n] = call
        }
    }
    END {
        for (i = 1; i <= n; i++) {
            if (callFile[i] == seam) continue
            receiver = callReceiver[i]
            # The application object run by main(): Q...Application::exec().
            if (receiver ~ /^Q(Core|Gui)?Application::$/) continue
            if (receiver != "" && receiver !~ /::$/ && ((callFile[i], receiver) in loops)) continue
            print callFile[i] ":" callLine[i] " " callText[i]
        }
    }')

if [ -n "$found" ]; then
    echo "Dialogs run outside the dialog seam (run them with" >&2
    echo "Utils::dialogSeam().runDialog(dialog), where a test answers them):" >&2
    echo "$found" | sed 's/^/  /' >&2
    exit 1
fi
echo "dialogs: run only through the dialog seam (${folders[*]})"
