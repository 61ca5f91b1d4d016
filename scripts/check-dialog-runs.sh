#!/usr/bin/env bash
# Fails, naming the file, the line and the call, when a dialog is run to its
# end, shown or opened anywhere but in the dialog seam
# (src/libs/utils/dialogs/dialogseam.cpp): every dialog, message box and
# chooser of the programs runs through Utils::dialogSeam().runDialog, opens
# beside the window through Utils::dialogSeam().openDialog (or goes through
# the seam's boxes and choosers), where a test answers it.
#
# Runs, read in product code, tests, test helpers and benchmarks:
# - an exec() without arguments, unless its receiver is declared in the same
#   file as an event loop or an application object (QEventLoop,
#   QCoreApplication, QGuiApplication, QApplication or a class whose name
#   ends in Application) or it is the application's static
#   Q…Application::exec(); a bare exec() or QDialog::exec() inside a class
#   counts too;
# - Qt's static dialogs, which run one of their own: QFileDialog::get…,
#   QColorDialog::getColor, QFontDialog::getFont, QInputDialog::get… and
#   QMessageBox::information, warning, critical, question, about, aboutQt.
#
# Shows, read in product code only (not in tests, testing or fuzz folders,
# src/libs/testsupport or benchmarks, which show dialogs of their own making
# to look at them): a show(), open(), setVisible() (but setVisible(false)),
# showNormal(), showMaximized() or showFullScreen() called on a dialog. The
# check is a reader, not a compiler, so it knows a receiver is a dialog by
# its declaration:
# - the dialog types are Qt's dialogs (QDialog, QWizard, QMessageBox,
#   QProgressDialog, QFileDialog, QColorDialog, QFontDialog, QInputDialog,
#   QErrorMessage and the print dialogs) and every class that src or
#   benchmarks derive from one of them, however deep;
# - a name is a dialog in a function when the function declares it so there
#   (a parameter or variable of a dialog type, by pointer, reference or
#   value, or held in QPointer, QScopedPointer, QSharedPointer or a standard
#   smart pointer), or assigns it a `new` dialog (`= new`, `(new`, `{new`,
#   `.reset(new`, `auto x{new Dialog}`), one made by `std::make_unique`,
#   `std::make_shared` or `QSharedPointer::create`, the answer of a function
#   that src or benchmarks declare to return a dialog (by pointer or in a
#   smart pointer), or a cast to a dialog pointer, `auto` declarations among
#   them; and everywhere in a file when
#   the file, or the header of the same name beside it, declares it so
#   outside a function (a member, a private part's field, a global);
# - a bare call, or one on `this` or qualified by a dialog type or QWidget,
#   counts inside the functions of a dialog class.
# Any other receiver is let be: a widget, a pop-up frame, a file or a meter
# that opens is no dialog. Comments and string literals are not read.
#   scripts/check-dialog-runs.sh [folder ...]
# Without arguments: src and benchmarks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seam=src/libs/utils/dialogs/dialogseam.cpp
source scripts/checked-folders.sh

# The line without its comments and the contents of its literals (their
# quotes stay); `inComment` carries a block comment over to the next line.
clean='
function stripped(line,    out, token, c, end) {
    out = ""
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
    return out
}
'

runs=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z \
    | xargs -0 -r awk -v seam="$seam" "$clean"'
    FNR == 1 { file = FILENAME; sub(/^\.\//, "", file); inComment = 0 }
    {
        out = stripped($0)
        # Names declared as event loops or application objects, by type or
        # by what they are made as. (Each search only on a line that can
        # hold what it looks for: the reader takes seconds less.)
        text = out ~ /QEventLoop|Application/ ? out : ""
        while (match(text, /(QEventLoop|[A-Za-z_]*Application)[ \t*&]+[A-Za-z_][A-Za-z_0-9]*/)) {
            decl = substr(text, RSTART, RLENGTH); sub(/^[A-Za-z_]+[ \t*&]+/, "", decl)
            loops[file, decl] = 1
            text = substr(text, RSTART + RLENGTH)
        }
        text = out ~ /new/ && out ~ /QEventLoop|Application/ ? out : ""
        while (match(text, /[A-Za-z_][A-Za-z_0-9]*[ \t]*=[ \t]*new[ \t]+(QEventLoop|[A-Za-z_]*Application)[^A-Za-z_0-9]/)) {
            decl = substr(text, RSTART, RLENGTH); sub(/[ \t]*=.*/, "", decl)
            loops[file, decl] = 1
            text = substr(text, RSTART + RLENGTH)
        }
        # Each exec() without arguments and what it is called on.
        text = out ~ /exec/ ? out : ""
        while (match(text, /[A-Za-z_0-9:]*[ \t]*(\.|->)?[ \t]*exec[ \t]*\([ \t]*\)/)) {
            call = substr(text, RSTART, RLENGTH); sub(/^[ \t]+/, "", call)
            before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
            text = substr(text, RSTART + RLENGTH)
            if (before ~ /[A-Za-z_0-9]/ || call ~ /^[A-Za-z_0-9]*exec/ && call !~ /^exec/ && call !~ /::/)
                continue
            receiver = call; sub(/[ \t]*(\.|->)?[ \t]*exec[ \t]*\([ \t]*\)$/, "", receiver)
            n++; callFile[n] = file; callLine[n] = FNR; callReceiver[n] = receiver; callText[n] = call
        }
        # Qt'"'"'s static dialogs, each of which runs a dialog to its end.
        text = out ~ /Dialog::get|MessageBox::/ ? out : ""
        while (match(text, /Q(FileDialog::get[A-Za-z]*|ColorDialog::getColor|FontDialog::getFont|InputDialog::get[A-Za-z]*|MessageBox::(information|warning|critical|question|about|aboutQt))[ \t]*\(/)) {
            call = substr(text, RSTART, RLENGTH); sub(/[ \t]*\($/, "", call)
            before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
            text = substr(text, RSTART + RLENGTH)
            if (before ~ /[A-Za-z_0-9]/)
                continue
            n++; callFile[n] = file; callLine[n] = FNR; callReceiver[n] = "static"; callText[n] = call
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

# Every source, for the classes derived from a dialog; the product sources of
# the folders checked, for the shows.
mapfile -d '' sources < <(find "${folders[@]}" src benchmarks -type f \
    \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -zu)
product_sources

# Three passes: the dialog types from every source, then the names each
# product file declares as dialogs outside its functions, then the calls.
# (Without product files awk would read its input instead.)
shows=""
[ ${#product[@]} -eq 0 ] || shows=$(awk -v seam="$seam" "$clean"'
    BEGIN {
        ID = "[A-Za-z_][A-Za-z_0-9]*"
        split("QDialog QWizard QMessageBox QProgressDialog QFileDialog QColorDialog QFontDialog " \
              "QInputDialog QErrorMessage QAbstractPrintDialog QPrintDialog QPageSetupDialog " \
              "QPrintPreviewDialog", qt, " ")
        for (i in qt) dialog[qt[i]] = 1
    }
    FNR == 1 {
        file = FILENAME; sub(/^\.\//, "", file); inComment = 0
        depth = 0; funcDepth = 0; head = ""; delete local
        companion = file; sub(/\.cpp$/, ".h", companion)
        if (pass == 2 && !typesKnown) knowTypes()
    }
    # Pass 1: the classes and their bases, from the file read as one line.
    pass == 1 { whole[file] = whole[file] " " stripped($0); next }
    /^[ \t]*#/ { next }
    { scan(stripped($0)) }

    function knowTypes(    f, text, body, name, bases, k, b, part, grew, alt) {
        for (f in whole) {
            text = whole[f]
            while (match(text, "(^|[^A-Za-z_0-9])(class|struct)[ \t]+[^;{}()]*[^:]:[^:][^;{}()]*[{]")) {
                body = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH)
                sub(/^[^A-Za-z_]*(class|struct)[ \t]+/, "", body)
                match(body, /[^:]:[^:]/)
                name = substr(body, 1, RSTART); bases = substr(body, RSTART + 2)
                sub(/[ \t]+final[ \t]*$/, "", name); sub(/[ \t]+$/, "", name); sub(/.*[ \t]/, "", name)
                k = split(bases, part, ",")
                for (b = 1; b <= k; b++) {
                    gsub(/[{]|(public|protected|private|virtual)[ \t]/, "", part[b])
                    gsub(/[ \t]/, "", part[b]); sub(/<.*/, "", part[b]); sub(/.*::/, "", part[b])
                    base[name, part[b]] = 1
                }
            }
        }
        do {
            grew = 0
            for (k in base) {
                split(k, part, SUBSEP)
                if ((part[2] in dialog) && !(part[1] in dialog)) { dialog[part[1]] = 1; grew = 1 }
            }
        } while (grew)
        alt = ""
        for (k in dialog) alt = alt (alt == "" ? "" : "|") k
        # A dialog type, perhaps with its namespaces.
        TYPE = "(::)?(" ID "::)*(" alt ")"
        NAMES = alt
        # The functions that return a dialog: by pointer, or held in a
        # standard or Qt smart pointer.
        makers = ""
        for (f in whole) {
            text = whole[f]
            while (match(text, "(^|[^A-Za-z_0-9:])(" TYPE "[ \t]*\\*|(std::unique_ptr|std::shared_ptr|QSharedPointer|QScopedPointer|QPointer)[ \t]*<[ \t]*" TYPE "[ \t]*>)[ \t]*(" ID "[ \t]*::[ \t]*)*" ID "[ \t]*\\(")) {
                body = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH)
                sub(/[ \t]*\($/, "", body); sub(/.*[^A-Za-z_0-9]/, "", body)
                if (body ~ /^(operator|new|return|const)$/ || (body in dialog) || (body in maker)) continue
                maker[body] = 1
                makers = makers (makers == "" ? "" : "|") body
            }
        }
        MADE = "(std::)?make_(unique|shared)[ \t]*<[ \t]*" TYPE "[ \t]*>[ \t]*\\(" \
            "|(QSharedPointer|QScopedPointer)[ \t]*<[ \t]*" TYPE "[ \t]*>[ \t]*::[ \t]*create[ \t]*\\("
        MAKERS = makers != "" ? makers : "$^"
        if (makers != "")
            MADE = MADE "|(" ID "[ \t]*(::|\\.|->)[ \t]*)*(" makers ")[ \t]*\\("
        typesKnown = 1
    }

    # Reads a line of code piece by piece, a brace or semicolon at a time.
    function scan(text,    piece, mark) {
        while (1) {
            if (match(text, /[{};]/)) {
                piece = substr(text, 1, RSTART - 1); mark = substr(text, RSTART, 1)
                text = substr(text, RSTART + 1)
            } else {
                piece = text; mark = ""; text = ""
            }
            head = head " " piece
            if (funcDepth) {
                # The statement so far: a declaration may run over lines.
                if (piece ~ NAMES || piece ~ MAKERS) declare(head, "local")
                # `auto x{new Dialog}`: the brace read as a block, its name
                # before it.
                if (braced != "" && piece ~ ("^[ \t]*(new[ \t]+" TYPE "([^A-Za-z_0-9:]|$)|" MADE ")"))
                    note(braced, "local")
                braced = ""
                if (mark == "{" && match(head, "(^|[^A-Za-z_0-9:])(auto|" TYPE ")[ \t*&]+(const[ \t]+)?" ID "[ \t]*$")) {
                    braced = substr(head, RSTART, RLENGTH); sub(".*[^A-Za-z_0-9]", "", braced)
                }
                if (pass == 3 && piece ~ /(show|open|setVisible|showNormal|showMaximized|showFullScreen)[ \t]*\(/)
                    calls(piece)
            }
            if (mark == "{") opened()
            else if (mark == "}") closed()
            else if (mark == ";") {
                if (!funcDepth && head ~ NAMES) declare(unparenthesized(head), "file")
                head = ""
            }
            if (mark == "") break
        }
    }

    # A parameter list left as one mark: its parameters are no members.
    function unparenthesized(text) {
        while (gsub(/\([^()]*\)/, "\001", text)) {}
        return text
    }

    # A block opens: a namespace, a class, a function or a block within one.
    function opened(    h, name) {
        depth++; h = head; head = ""
        kind[depth] = "block"; owner[depth] = funcDepth ? owner[funcDepth] : ""
        if (funcDepth) return
        if (h ~ /(^|[^A-Za-z_0-9])(namespace|extern[ \t]*"")([^A-Za-z_0-9]|$)/) {
            kind[depth] = "namespace"
        } else if (h ~ /(^|[^A-Za-z_0-9])(class|struct|union|enum)[ \t]/ && h !~ /\(/) {
            kind[depth] = "class"
            name = h
            if (match(name, /[^:]:[^:]/)) name = substr(name, 1, RSTART)
            sub(/[ \t]+final[ \t]*$/, "", name)
            sub(/[ \t]+$/, "", name); sub(/.*[ \t]/, "", name)
            owner[depth] = name
        } else {
            kind[depth] = "function"; funcDepth = depth
            # The class of a member defined outside it, or the class around.
            name = h; sub(/\(.*/, "", name)
            if (match(name, ID "[ \t]*::[ \t]*~?" ID "[ \t]*$")) {
                name = substr(name, RSTART); sub(/[ \t]*::.*/, "", name)
            } else
                name = depth > 1 && kind[depth - 1] == "class" ? owner[depth - 1] : ""
            owner[depth] = name
            declare(h, "local")
        }
    }

    function closed() {
        head = ""
        if (depth == 0) return
        if (depth == funcDepth) { funcDepth = 0; delete local }
        depth--
    }

    # Records the names the text declares as dialogs, for the function or
    # for the file.
    function declare(text, scope,    rest, found, name, after) {
        rest = text
        # A dialog type, then the name: `QDialog *dialog`, `Box &box`,
        # `Wizard wizard(this)`, not a function that returns a pointer.
        while (match(rest, "(^|[^A-Za-z_0-9:])" TYPE "([ \t]+const)?[ \t*&]+(const[ \t]+)?" ID)) {
            found = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
            after = rest; sub(/^[ \t]+/, "", after)
            name = found; sub(".*[^A-Za-z_0-9]", "", name)
            if (substr(after, 1, 1) ~ /[(\001]/ && found ~ /[*&][ \t]*(const[ \t]+)?[A-Za-z_0-9]+$/) continue
            note(name, scope)
        }
        rest = text
        while (match(rest, "(QPointer|QScopedPointer|QSharedPointer|QWeakPointer|std::unique_ptr|std::shared_ptr|std::weak_ptr|std::optional)[ \t]*<[ \t]*" TYPE "[ \t]*>([ \t]+const)?[ \t*&]*(const[ \t]+)?" ID)) {
            found = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
            name = found; sub(".*[^A-Za-z_0-9]", "", name)
            note(name, scope)
        }
        # Made or cast as one: `x = new Dialog`, `x(new Dialog`, `x.reset(new Dialog`,
        # `auto x = std::make_unique<Dialog>(`, `QSharedPointer<Dialog>::create(`,
        # or the answer of a function that returns a dialog.
        rest = text
        while (match(rest, ID "[ \t]*((\\.|->)[ \t]*reset[ \t]*\\(|[=({])[ \t]*(new[ \t]+" TYPE "([^A-Za-z_0-9:]|$)|(qobject_cast|static_cast|dynamic_cast)[ \t]*<[ \t]*" TYPE "[ \t]*\\*|" MADE ")")) {
            found = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
            name = found; sub("[^A-Za-z_0-9].*", "", name)
            note(name, scope)
        }
    }
    function note(name, scope) {
        if (name ~ /^(const|new|return|delete|override|final)$/) return
        if (scope == "file") members[file, name] = 1
        else if (funcDepth) local[name] = 1
    }

    # The shows and opens in a piece of a function.
    function calls(text,    rest, found, name, before, args, what) {
        rest = text
        while (match(rest, ID "[ \t]*(\\.[ \t]*(get|data)[ \t]*\\([ \t]*\\))?[ \t]*(\\.|->)[ \t]*(show|open|setVisible|showNormal|showMaximized|showFullScreen)[ \t]*\\(([^()]*\\))?")) {
            found = substr(rest, RSTART, RLENGTH)
            before = RSTART > 1 ? substr(rest, RSTART - 1, 1) : ""
            rest = substr(rest, RSTART + RLENGTH)
            name = found; sub("[^A-Za-z_0-9].*", "", name)
            if (before ~ /[A-Za-z_0-9]/) continue
            if (name == "this" ? !(owner[funcDepth] in dialog) : !isDialog(name)) continue
            if (shown(found)) report(found)
        }
        rest = text
        while (match(rest, "(^|[^A-Za-z_0-9.>:])((" TYPE "|QWidget)[ \t]*::[ \t]*)?(show|open|setVisible|showNormal|showMaximized|showFullScreen)[ \t]*\\(([^()]*\\))?")) {
            found = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
            sub(/^[^A-Za-z_:]/, "", found)
            if (owner[funcDepth] in dialog && shown(found)) report(found)
        }
    }
    function isDialog(name) {
        return (name in local) || ((file, name) in members) || ((companion, name) in members)
    }
    # Not a setVisible(false).
    function shown(call) {
        return call !~ /setVisible[ \t]*\([ \t]*false[ \t]*\)$/
    }
    function report(call) {
        if (file != seam) print file ":" FNR " " call
    }
' pass=1 "${sources[@]}" pass=2 "${product[@]}" pass=3 "${product[@]}")

if [ -n "$runs" ]; then
    echo "Dialogs run outside the dialog seam (run them with" >&2
    echo "Utils::dialogSeam().runDialog(dialog), where a test answers them):" >&2
    echo "$runs" | sed 's/^/  /' >&2
fi
if [ -n "$shows" ]; then
    echo "Dialogs shown or opened outside the dialog seam (open them with" >&2
    echo "Utils::dialogSeam().openDialog(dialog), where a test takes them):" >&2
    echo "$shows" | sed 's/^/  /' >&2
fi
[ -z "$runs$shows" ] || exit 1
echo "dialogs: run and opened only through the dialog seam (${folders[*]})"
