#!/usr/bin/env bash
# The source checks of scripts/test.sh on small trees made here: each check
# is copied into a tree of its own, as it finds the sources from its folder.
# The folder check must pass includes that run one way, say what it found,
# and fail on a back edge naming the include, on two folders that include
# each other through a file on top (which counts as the areas it includes),
# and on product code that includes the test support (tests may); the internal/ check must let a
# folder's own files (its tests among them) include its internal/ and name an
# include of it from any other folder, a test of another folder too, and
# let a library name its own Internal namespace and name each name of it
# written in another library, plug-in, program or benchmark, but for those
# on its list of known crossings; the length check must let a
# function of 100 lines pass and name one of 101, whatever braces its
# comments and literals hold, and not count a table of data; the form check
# must name a Ui_ class typed in, a hand-written setupUi of five form lines
# and any function with five, however short, unless a limit is given that it
# is under, and let fewer form lines, comments, tests, a form's declaration,
# a designer form set up (its properties and the items of its boxes), a
# combo box's choices and the state of a form's widgets pass; the dialog check
# must name every dialog run or shown outside the seam, one made
# through `auto`, `make_unique`, `make_shared`, `::create`, a brace or a
# function that returns a dialog among them; the window-wait check must pass
# stopReceiving() in the capture framework and ExcludeUserInputEvents in
# tests, comments and literals, and name each elsewhere.
set -euo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a check copied into the tree; sets `out` and `rc`.
run() {
    local tree=$1 script=$2
    shift 2
    mkdir -p "$tree/scripts"
    cp "$scripts/$script" "$scripts/checked-folders.sh" "$tree/scripts/"
    rc=0
    out=$("$tree/scripts/$script" "$@" 2>&1) || rc=$?
}

# ---- Folder check.
t=$work/folders
mkdir -p "$t/src/plugins/p/core" "$t/src/plugins/p/views" "$t/src/plugins/p/tests" \
    "$t/src/libs/flat/internal"
echo '#pragma once' > "$t/src/plugins/p/core/model.h"
printf '#include <p/core/model.h>\n' > "$t/src/plugins/p/views/view.cpp"
echo '#pragma once' > "$t/src/plugins/p/views/view.h"
printf '#include "../views/view.h"\n' > "$t/src/plugins/p/tests/tst_p.cpp"
echo '#pragma once' > "$t/src/libs/flat/internal/helper.h"
run "$t" check-folder-cycles.sh
[ $rc -eq 0 ] || fail "folder check refused one-way includes: $out"
grep -q 'src/plugins/p: includes run one way.*views -> core (1)' <<<"$out" \
    || fail "folder check did not say what it found: $out"
grep -q 'src/libs/flat: no includes between its folders' <<<"$out" \
    || fail "folder check said nothing of a library without includes between folders: $out"
# A back edge through a quoted relative include.
printf '#include "../views/view.h"\n' > "$t/src/plugins/p/core/model.cpp"
run "$t" check-folder-cycles.sh src/plugins/p
[ $rc -ne 0 ] || fail "folder check passed a back edge: $out"
grep -q 'src/plugins/p/core/model.cpp:1 "../views/view.h"' <<<"$out" \
    || fail "folder check did not name the back edge: $out"
# A file on top counts as the areas it includes: one that includes only what
# lies below its includer, or no area at all, passes...
printf '#pragma once\n' > "$t/src/plugins/p/global.h"
printf '#pragma once\n#include "global.h"\n#include <p/core/model.h>\n' > "$t/src/plugins/p/plugin.h"
printf '#include "../global.h"\n' > "$t/src/plugins/p/core/model.cpp"
printf '#include "../plugin.h"\n' > "$t/src/plugins/p/views/plugin.cpp"
run "$t" check-folder-cycles.sh src/plugins/p
[ $rc -eq 0 ] || fail "folder check refused one-way includes through files on top: $out"
grep -q 'src/plugins/p: includes run one way.*views -> core (2)' <<<"$out" \
    || fail "folder check did not count a file on top as the areas it includes: $out"
# ...but two areas that include each other through one, even by way of
# another file on top, fail, named with what the file on top includes.
printf '#pragma once\n#include <p/views/view.h>\n' > "$t/src/plugins/p/global.h"
printf '#include "../plugin.h"\n' > "$t/src/plugins/p/core/model.cpp"
run "$t" check-folder-cycles.sh src/plugins/p
[ $rc -ne 0 ] || fail "folder check passed a cycle through a file on top: $out"
grep -q 'src/plugins/p/core/model.cpp:1 "../plugin.h" (on top, it includes views/)' <<<"$out" \
    || fail "folder check did not name the include of the file on top: $out"
rm "$t/src/plugins/p/global.h" "$t/src/plugins/p/plugin.h" "$t/src/plugins/p/views/plugin.cpp"
# The test support: a test includes it, then a library's code does.
rm "$t/src/plugins/p/core/model.cpp"
mkdir -p "$t/src/libs/testsupport" "$t/src/libs/flat/tests"
echo '#pragma once' > "$t/src/libs/testsupport/testregistry.h"
printf '#include <testsupport/testregistry.h>\n' > "$t/src/libs/flat/tests/tst_flat.cpp"
run "$t" check-folder-cycles.sh
[ $rc -eq 0 ] || fail "folder check refused a test that includes the test support: $out"
grep -q 'src/libs/testsupport: included by tests only' <<<"$out" \
    || fail "folder check said nothing of the test support: $out"
printf '#include <testsupport/testregistry.h>\n' > "$t/src/libs/flat/internal/helper.cpp"
run "$t" check-folder-cycles.sh src/libs/testsupport
[ $rc -ne 0 ] || fail "folder check passed product code that includes the test support: $out"
grep -q 'src/libs/flat/internal/helper.cpp:1:#include <testsupport/testregistry.h>' <<<"$out" \
    || fail "folder check did not name the include of the test support: $out"

# ---- Internal includes.
t=$work/internals
# A file of the tree with the given lines.
plant() {
    local file=$t/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" > "$file"
}
plant src/libs/lib/core/internal/helper.h '#pragma once'
plant src/libs/lib/core/model.h '#pragma once'
plant src/libs/lib/core/model.cpp '#include "internal/helper.h"'
plant src/libs/lib/core/sub/part.cpp '#include "../internal/helper.h"'
plant src/libs/lib/core/tests/tst_core.cpp '#include <lib/core/internal/helper.h>'
plant src/libs/lib/core/internal/helper.cpp '#include "helper.h"'
plant src/libs/lib/views/view.cpp '#include <lib/core/model.h>'
run "$t" check-internal-includes.sh
[ $rc -eq 0 ] || fail "internal check refused includes from inside the folder: $out"
grep -q 'included only from inside their folders' <<<"$out" \
    || fail "internal check did not say what it found: $out"
# From another folder of the library, its tests, another plug-in and a
# benchmark; by a quoted relative path and by the library's name.
plant src/libs/lib/views/view.cpp '#include "../core/internal/helper.h"'
plant src/libs/lib/views/tests/tst_views.cpp '#include <lib/core/internal/helper.h>'
plant src/plugins/p/plugin.cpp '#include <lib/core/internal/helper.h>'
plant benchmarks/b/bench.cpp '' '#include <lib/core/internal/helper.h>'
run "$t" check-internal-includes.sh
[ $rc -ne 0 ] || fail "internal check passed includes of another folder's internal/: $out"
grep -qF 'src/libs/lib/core/internal/ from outside src/libs/lib/core:' <<<"$out" \
    || fail "internal check did not name the folder whose internal/ is included: $out"
for named in 'src/libs/lib/views/view.cpp:1 "../core/internal/helper.h"' \
             'src/libs/lib/views/tests/tst_views.cpp:1 <lib/core/internal/helper.h>' \
             'src/plugins/p/plugin.cpp:1 <lib/core/internal/helper.h>' \
             'benchmarks/b/bench.cpp:2 <lib/core/internal/helper.h>'; do
    grep -qF "$named" <<<"$out" || fail "internal check did not name $named: $out"
done
grep -qE 'core/(model|sub/part|internal/helper|tests/tst_core)\.cpp' <<<"$out" \
    && fail "internal check named an include from inside the folder: $out"
# Only the named folders are read when folders are given.
run "$t" check-internal-includes.sh src/libs/lib/core
[ $rc -eq 0 ] || fail "internal check refused a folder that includes only its own internal/: $out"

# The namespace: a library names its own Internal (its tests too, in any
# spelling), another library, plug-in, program or benchmark does not, by
# the whole name or by Internal:: inside the namespace; a forward
# declaration elsewhere gives no ownership, and comments and literals are
# not read.
t=$work/namespaces
plant src/libs/lib/helper.h 'namespace Lib {' 'namespace Internal {' 'class Helper' '{' '};' \
    'int count(int n);' '} // namespace Internal' '' 'class Model' '{' '};' '} // namespace Lib'
plant src/libs/lib/sub/part.cpp 'namespace Lib {' 'void use() { Internal::Helper h; }' '}'
plant src/libs/lib/tests/tst_lib.cpp 'int n = Lib::Internal::count(2);'
plant src/plugins/p/plugin.cpp '#include <lib/helper.h>' 'namespace Lib::Internal {' 'class Helper;' \
    '}' '// Lib::Internal::Helper was here' 'char const *name = "Lib::Internal::Helper";' \
    'Lib::Model model;'
run "$t" check-internal-includes.sh
[ $rc -eq 0 ] || fail "internal check refused a library's own Internal names: $out"
grep -q 'Internal namespaces: named only inside' <<<"$out" \
    || fail "internal check did not say what it found of the namespaces: $out"
plant src/plugins/p/plugin.cpp 'namespace Lib::Internal {' 'class Helper;' '}' \
    'Lib::Internal::Helper *helper = nullptr;'
plant src/plugins/p/other.cpp 'namespace Lib {' 'namespace {' 'int n = Internal::count(1);' '}' \
    '} // namespace Lib'
plant src/app/prog/main.cpp 'int main() { ::Lib::Internal::Helper h; }'
plant benchmarks/b/bench.cpp '' 'auto n = Lib::Internal::count(3);'
run "$t" check-internal-includes.sh
[ $rc -ne 0 ] || fail "internal check passed names of another library's Internal: $out"
grep -qF 'Lib::Internal from outside the library that declares it:' <<<"$out" \
    || fail "internal check did not name the namespace crossed: $out"
for named in 'src/plugins/p/plugin.cpp:4 Lib::Internal::Helper' \
             'src/plugins/p/other.cpp:3 Internal::count' \
             'src/app/prog/main.cpp:1 Lib::Internal::Helper' \
             'benchmarks/b/bench.cpp:2 Lib::Internal::count'; do
    grep -qF "$named" <<<"$out" || fail "internal check did not name $named: $out"
done
grep -qE 'src/libs/lib/' <<<"$out" && fail "internal check named a library's own use: $out"
# A name on the check's list of known crossings passes; the others still fail.
sed -i 's/^known_crossings=($/&\n    Lib::Internal::Helper/' "$t/scripts/check-internal-includes.sh"
rc=0
out=$("$t/scripts/check-internal-includes.sh" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "internal check passed the crossings not on its known list: $out"
grep -qF 'Lib::Internal::Helper' <<<"$out" && fail "internal check named a known crossing: $out"
grep -qF 'benchmarks/b/bench.cpp:2 Lib::Internal::count' <<<"$out" \
    || fail "internal check let a name off its known list pass: $out"
run "$t" check-internal-includes.sh src/libs
[ $rc -eq 0 ] || fail "internal check read a folder it was not given: $out"

# ---- Function length check.
t=$work/lengths
mkdir -p "$t/src/lib" "$t/src/lib/tests"
# A function of n + 3 lines: name, `{`, n statements, `}`.
function_of() {
    local name=$1 n=$2 i
    printf '%s\n{\n' "$name"
    for ((i = 0; i < n; ++i)); do printf '    f("}"); // {\n'; done
    printf '}\n'
}
{
    echo 'namespace A {'
    function_of 'int fits()' 97
    echo 'struct S {'
    echo '    char const *brace = "{";'
    function_of '    bool operator==(S const &other) const' 98 | sed 's/^/    /'
    echo '};'
    function_of 'Widget::Widget(QWidget *parent)' 98
    echo '} // namespace A'
} > "$t/src/lib/code.cpp"
function_of 'void longTest()' 400 > "$t/src/lib/tests/tst_code.cpp"
run "$t" check-function-length.sh
[ $rc -ne 0 ] || fail "length check passed functions of 101 lines: $out"
grep -q '101  src/lib/code.cpp:.*S::operator==' <<<"$out" \
    || fail "length check did not name the operator of 101 lines: $out"
grep -q '101  src/lib/code.cpp:.*Widget::Widget' <<<"$out" \
    || fail "length check did not name the constructor of 101 lines: $out"
grep -q 'fits\|longTest' <<<"$out" && fail "length check named a function it must not: $out"
# A table of data is no function, however long.
{
    echo 'struct Row { int id; char const *name; };'
    echo 'constexpr Row Rows[] = {'
    for ((i = 0; i < 200; ++i)); do echo "    { $i, \"row {\" },"; done
    echo '};'
    function_of 'int fits()' 97
} > "$t/src/lib/code.cpp"
run "$t" check-function-length.sh
[ $rc -eq 0 ] || fail "length check counted a table of data as a function: $out"
function_of 'int fits()' 97 > "$t/src/lib/code.cpp"
run "$t" check-function-length.sh
[ $rc -eq 0 ] || fail "length check refused a tree without long functions: $out"

# ---- Forms built by hand. The form check reads the function lengths of the
# length check, so both are copied into the tree.
t=$work/forms
# A function of the given lines (name, `{`, the form lines, filler, `}`).
form_function() {
    local name=$1 lines=$2 i
    shift 2
    printf '%s\n{\n' "$name"
    for line in "$@"; do printf '    %s\n' "$line"; done
    for ((i = $# + 4; i <= lines; ++i)); do printf '    m_count = %d;\n' "$i"; done
    printf '}\n'
}
five=('auto *layout = new QVBoxLayout(this);' 'm_label = new QLabel(tr("Name"), this);'
      'layout->addWidget(m_label);' 'layout->addStretch(1);' 'ui->formLayout->addRow(name, new QLabel(this));')
# A designer form used, not built: its setupUi, properties of its widgets and
# the items of its boxes and lists, lines that make no widget and no layout.
used=('ui->setupUi(this);' 'ui->lineEditName->setText(name);' 'form->labelName->setVisible(false);'
      'ui->comboBoxSync->addItem(tr("Internal"), 0);' 'ui->comboBoxSync->addItem(tr("Line"), 1);'
      'ui->comboBoxSync->addItem(tr("Video"), 2);' 'ui->comboBoxSync -> addItem(tr("User"), 3);'
      'form->listWidgetKinds->addItem(name);'
      'ui->buttonGroupMode->setId(ui->radioButtonOn, 1);' 'ui->comboBoxSync->setCurrentIndex(0);')
runForms() {
    mkdir -p "$t/scripts"
    cp "$scripts/check-function-length.sh" "$t/scripts/"
    run "$t" check-hand-built-forms.sh "$@"
}
mkdir -p "$t/src/plugins/p/tests"
# Four form lines in 70 lines (a fifth in a comment and a literal), one in a
# setupUi over a designer form.
{
    form_function 'void Panel::showSome()' 70 "${five[@]:0:4}" '// layout->addWidget(m_other);' \
        'QString const said = "new QLabel(";'
    form_function 'void PanelForm::setupUi(QWidget *form)' 10 'Ui::PanelForm::setupUi(form);' \
        'ui->labelName->setText(name);'
    form_function 'Panel::Panel(QWidget *parent)' 70 "${used[@]}"
} > "$t/src/plugins/p/panel.cpp"
plant src/plugins/p/panel.h '#pragma once' 'class Ui_Panel;' 'namespace Ui { class Panel; }'
form_function 'void TestPanel::build()' 80 "${five[@]}" > "$t/src/plugins/p/tests/tst_panel.cpp"
runForms
[ $rc -eq 0 ] || fail "form check refused short forms, few form lines, comments or tests: $out"
grep -q 'No form built by hand' <<<"$out" || fail "form check did not say what it found: $out"
# A form class typed in, a short setupUi of five form lines, a constructor
# of nine lines with five and functions of 61 and 60 lines with five that
# are neither a constructor nor a setupUi.
plant src/plugins/p/typed.h '#pragma once' 'class Ui_Typed' '{' 'public:' \
    '    void setupUi(QWidget *form);' '};'
form_function 'void Page::setupUi()' 12 "${five[@]}" > "$t/src/plugins/p/page.cpp"
form_function 'Page::Page(QWidget *parent)' 9 "${five[@]}" >> "$t/src/plugins/p/page.cpp"
{
    form_function 'void Panel::showAll()' 61 "${five[@]}"
    form_function 'void Panel::showMost()' 60 "${five[@]}"
} > "$t/src/plugins/p/panel.cpp"
runForms
[ $rc -ne 0 ] || fail "form check passed forms built by hand: $out"
for named in 'src/plugins/p/typed.h:2  class Ui_Typed' '12     5  src/plugins/p/page.cpp:1  Page::setupUi' \
             '9     5  src/plugins/p/page.cpp:13  Page::Page' \
             '61     5  src/plugins/p/panel.cpp:1  Panel::showAll' \
             '60     5  src/plugins/p/panel.cpp:62  Panel::showMost'; do
    grep -qF "$named" <<<"$out" || fail "form check did not name $named: $out"
done
grep -q 'tst_panel\|Ui_Panel' <<<"$out" && fail "form check named what it must pass: $out"
# A limit given: the functions of 61 and 60 lines pass under 70, a setupUi
# of five form lines does not.
rm "$t/src/plugins/p/typed.h"
form_function 'void Page::setupUi()' 12 "${five[@]}" > "$t/src/plugins/p/page.cpp"
runForms 70
[ $rc -ne 0 ] || fail "form check passed a setupUi of five form lines under a limit: $out"
grep -qF '12     5  src/plugins/p/page.cpp:1  Page::setupUi' <<<"$out" \
    || fail "form check did not name Page::setupUi under a limit: $out"
grep -q 'Panel::' <<<"$out" && fail "form check refused a function under the limit given: $out"
rm "$t/src/plugins/p/page.cpp"
runForms 70
[ $rc -eq 0 ] || fail "form check refused a function under the limit given: $out"
# A combo box's choices and the state of a form's widgets as the user works
# build no form, even at limit 0; a spacer put in a layout is a form line.
form_function 'void Panel::fillTypes()' 10 'm_types->addItem(tr("None"), 0);' \
    'm_types->addItem(tr("Low Pass"), 1);' 'ui->comboBoxType->addItem(QStringLiteral("Band"));' \
    'ui->pushButtonNext->setEnabled(ready);' 'ui->labelError->setVisible(!ready);' \
    'ui->checkBoxScroll->setChecked(m_scroll);' > "$t/src/plugins/p/panel.cpp"
runForms 0
[ $rc -eq 0 ] || fail "form check counted a combo box's choices or widgets' states as form lines: $out"
form_function 'void Panel::layOut()' 10 "${five[@]:0:4}" \
    'layout->addItem(m_spacer);' > "$t/src/plugins/p/panel.cpp"
runForms 0
grep -qF '10     5  src/plugins/p/panel.cpp:1  Panel::layOut' <<<"$out" \
    || fail "form check did not count a spacer put in a layout: $out"

# ---- Device links: small shared libraries and a program linked here, under
# the names of the built files, loading Qt's libraries of this machine.
t=$work/links
mkdir -p "$t/lib" "$t/bin"
echo 'int part(void) { return 0; }' > "$t/part.c"
echo 'int main(void) { return 0; }' > "$t/main.c"
# A library of the tree: its name, then the libraries it loads.
library() {
    local name=$1
    shift
    cc -shared -fPIC -o "$t/lib/$name" "$t/part.c" -L"$t/lib" -Wl,--no-as-needed \
        -Wl,-rpath,'$ORIGIN' "$@"
}
library libnumbers.so -l:libQt5Core.so.5
library libmeter.so -lnumbers -l:libQt5Core.so.5
library libTovani.so -lmeter -lnumbers
cc -o "$t/bin/kvsimulator-serve" "$t/main.c" -L"$t/lib" -Wl,--no-as-needed \
    -Wl,-rpath,'$ORIGIN/../lib' -lTovani
run "$t" check-device-links.sh "$t"
[ $rc -eq 0 ] || fail "device-link check refused files that load Qt Core alone: $out"
grep -q 'no Qt5Widgets or Qt5Gui' <<<"$out" || fail "device-link check did not say what it found: $out"
# The meter's library links the widgets' library through another.
library libutils.so -l:libQt5Widgets.so.5
library libmeter.so -lnumbers -lutils
run "$t" check-device-links.sh "$t"
[ $rc -ne 0 ] || fail "device-link check passed a meter library that loads the widgets: $out"
for named in 'lib/libmeter.so: libQt5Widgets.so.5, libQt5Gui.so.5 (through libutils.so)' \
             'lib/libTovani.so: libQt5Widgets.so.5, libQt5Gui.so.5 (through libmeter.so)' \
             'bin/kvsimulator-serve: libQt5Widgets.so.5, libQt5Gui.so.5 (through libTovani.so)'; do
    grep -qF "$named" <<<"$out" || fail "device-link check did not name $named: $out"
done
# A direct link to Qt's drawing, and a file that was not built.
library libmeter.so -lnumbers -l:libQt5Gui.so.5
rm "$t/bin/kvsimulator-serve"
run "$t" check-device-links.sh "$t"
[ $rc -ne 0 ] || fail "device-link check passed a tree without the simulator: $out"
grep -qF 'lib/libmeter.so: libQt5Gui.so.5 (through libQt5Gui.so.5)' <<<"$out" \
    || fail "device-link check did not name the meter library's link to Qt's drawing: $out"
grep -qF 'bin/kvsimulator-serve: not built' <<<"$out" \
    || fail "device-link check did not name the simulator that was not built: $out"

# ---- Dialog runs.
t=$work/dialogs
plant src/libs/utils/dialogs/dialogseam.cpp 'int runDialog(QDialog *dialog) { return dialog->exec(); }'
plant src/libs/lib/wait.cpp 'void wait()' '{' '    QEventLoop loop;' '    loop.exec();' \
    '    auto *later = new QEventLoop(this);' '    later->exec(); // dialog.exec()' \
    '    menu->exec(QCursor::pos());' '    QString const said = "box.exec()";' '}'
plant src/app/main.cpp 'int main(int argc, char **argv)' '{' \
    '    QApplication application(argc, argv);' '    return application.exec();' '}'
plant benchmarks/b/bench.cpp 'int run() { return QCoreApplication::exec(); }'
run "$t" check-dialog-runs.sh
[ $rc -eq 0 ] || fail "dialog check refused event loops, applications or the seam: $out"
grep -q 'run and opened only through the dialog seam' <<<"$out" \
    || fail "dialog check did not say what it found: $out"
plant src/plugins/p/editor.cpp 'void Editor::edit()' '{' '    QDialog dialog(this);' \
    '    if (dialog.exec() != QDialog::Accepted)' '        return;' '    box->exec();' '}'
plant src/plugins/p/tests/tst_editor.cpp '    QCOMPARE(wizard . exec( ), 1);'
plant src/libs/lib/options.cpp 'bool Options::run()' '{' '    exec();' '    return QDialog::exec();' '}'
run "$t" check-dialog-runs.sh
[ $rc -ne 0 ] || fail "dialog check passed dialogs run outside the seam: $out"
for named in 'src/plugins/p/editor.cpp:4 dialog.exec()' 'src/plugins/p/editor.cpp:6 box->exec()' \
             'src/plugins/p/tests/tst_editor.cpp:1 wizard . exec( )' 'src/libs/lib/options.cpp:3 exec()' \
             'src/libs/lib/options.cpp:4 QDialog::exec()'; do
    grep -qF "$named" <<<"$out" || fail "dialog check did not name $named: $out"
done
grep -qE 'wait\.cpp|main\.cpp|bench\.cpp|dialogseam\.cpp' <<<"$out" \
    && fail "dialog check named a call it must pass: $out"
# Only the named folders are read when folders are given.
run "$t" check-dialog-runs.sh src/app benchmarks
[ $rc -eq 0 ] || fail "dialog check refused folders without a dialog run: $out"
# Qt's static dialogs run one of their own, in tests too.
plant src/plugins/p/tests/tst_colour.cpp 'void pick()' '{' \
    '    QColor const c = QColorDialog::getColor(Qt::red, this);' \
    '    QMessageBox::information(this, "QFileDialog::getOpenFileName(", "b");' '}'
run "$t" check-dialog-runs.sh src/plugins/p
[ $rc -ne 0 ] || fail "dialog check passed Qt's static dialogs: $out"
for named in 'src/plugins/p/tests/tst_colour.cpp:3 QColorDialog::getColor' \
             'src/plugins/p/tests/tst_colour.cpp:4 QMessageBox::information'; do
    grep -qF "$named" <<<"$out" || fail "dialog check did not name $named: $out"
done
grep -qF 'getOpenFileName' <<<"$out" && fail "dialog check read a literal: $out"

# ---- Dialogs shown or opened. The check knows a dialog by its declaration:
# a class derived from one, however deep, a name declared or made as one in
# the function, or declared so outside a function in the file or in its
# header; widgets, pop-ups, files and names of another function pass, and
# so do tests and benchmarks, which show dialogs of their own making.
t=$work/shows
plant src/libs/utils/dialogs/dialogseam.cpp 'void openDialog(QDialog *dialog)' '{' \
    '    dialog->show();' '}'
plant src/plugins/p/basedialog.h 'class BaseDialog : public QDialog' '{' '};'
plant src/plugins/p/accessorydialog.h '#include "basedialog.h"' \
    'class AccessoryDialog final' '    : public p::BaseDialog, public Named' '{' '};'
plant src/plugins/p/internal/transferbox.h \
    'class TransferBox : public QProgressDialog' '{' '};'
plant src/plugins/p/panel.cpp 'class Picker : public QWidget' '{' \
    '    void present() { show(); }' '};' \
    'void Panel::openAccessory()' '{' \
    '    auto *dialog = new AccessoryDialog(this);' \
    '    Utils::dialogSeam().openDialog(dialog);' '    dialog->setVisible(false);' '}' \
    'void Panel::popUp()' '{' '    auto *dialog = new PopupWidget(this);' '    dialog->show();' \
    '    m_label->show();' '    QFile file(name);' '    file.open(QIODevice::ReadOnly);' \
    '    // accessory->show();' '    QString const said = "box.open()";' '}'
plant src/plugins/p/tests/tst_panel.cpp 'void look()' '{' '    AccessoryDialog dialog;' \
    '    dialog.show();' '}'
plant benchmarks/b/bench_dialog.cpp 'void look()' '{' '    QDialog dialog;' '    dialog.show();' '}'
run "$t" check-dialog-runs.sh
[ $rc -eq 0 ] || fail "dialog check refused widgets, tests or the seam that show: $out"
plant src/plugins/p/setup.cpp 'void Setup::openAccessory()' '{' \
    '    auto *dialog = new AccessoryDialog(this,' '                                   Qt::Sheet);' \
    '    dialog->show();' '}' \
    'void Setup::transfer()' '{' \
    '    QPointer<Internal::TransferBox> const box(new Internal::TransferBox(this));' \
    '    box->open();' '}' \
    'void Setup::tell(QMessageBox &message, QWidget *other)' '{' \
    '    message.setVisible(true);' '    other->show();' '}' \
    'void AccessoryDialog::raiseIt()' '{' '    this->open();' '    QDialog::show();' '}'
plant src/plugins/p/accessorydialog.h '#include "basedialog.h"' \
    'class AccessoryDialog final' '    : public p::BaseDialog, public Named' '{' \
    '    void present() { show(); }' '};'
plant src/plugins/p/saver.h 'class Saver' '{' '    void run(QDialog *given);' \
    '    std::unique_ptr<QProgressDialog> m_dialog;' '};'
plant src/plugins/p/saver.cpp 'void Saver::run(QDialog *given)' '{' '    m_dialog->show();' '}' \
    'void Saver::again()' '{' '    given->show();' '}'
run "$t" check-dialog-runs.sh
[ $rc -ne 0 ] || fail "dialog check passed dialogs shown outside the seam: $out"
for named in 'src/plugins/p/setup.cpp:5 dialog->show()' 'src/plugins/p/setup.cpp:10 box->open()' \
             'src/plugins/p/setup.cpp:14 message.setVisible(true)' \
             'src/plugins/p/setup.cpp:19 this->open()' 'src/plugins/p/setup.cpp:20 QDialog::show()' \
             'src/plugins/p/accessorydialog.h:5 show()' 'src/plugins/p/saver.cpp:3 m_dialog->show()'; do
    grep -qF "$named" <<<"$out" || fail "dialog check did not name $named: $out"
done
grep -qE 'panel\.cpp|tst_panel|bench_dialog|dialogseam\.cpp|other->show|given->show' <<<"$out" \
    && fail "dialog check named a call it must pass: $out"
# Dialogs made through `auto`: by `new`, `make_unique`, `make_shared`,
# `::create`, a brace or a function that returns one, then shown, opened or
# run; a widget made so passes.
t=$work/autoshows
plant src/libs/utils/dialogs/dialogseam.cpp 'void openDialog(QDialog *dialog)' '{' \
    '    dialog->show();' '}'
plant src/plugins/p/basedialog.h 'class BaseDialog : public QDialog' '{' '};'
plant src/plugins/p/factory.h 'p::BaseDialog *makeSetupDialog(QWidget *parent);' \
    'std::unique_ptr<QDialog> makeOwnedDialog(int kind);'
plant src/plugins/p/made.cpp 'void Made::one()' '{' '    auto d = new QDialog(this);' \
    '    d->show();' '}' \
    'void Made::two()' '{' '    auto d = std::make_unique<p::BaseDialog>(this);' '    d->open();' \
    '    auto const e = std::make_shared<BaseDialog>();' '    e->setVisible(true);' \
    '    auto f = QSharedPointer<QDialog>::create();' '    f->show();' '}' \
    'void Made::three()' '{' '    auto g{new BaseDialog};' '    g->showMaximized();' \
    '    auto h = makeSetupDialog(this);' '    h->show();' \
    '    auto const i = m_factory->makeOwnedDialog(2);' '    i->open();' '    i->exec();' \
    '    auto w = makeWidget(this);' '    w->show();' '    auto x{new QWidget};' '    x->show();' '}'
run "$t" check-dialog-runs.sh
[ $rc -ne 0 ] || fail "dialog check passed dialogs made through auto: $out"
for named in 'src/plugins/p/made.cpp:4 d->show()' 'src/plugins/p/made.cpp:9 d->open()' \
             'src/plugins/p/made.cpp:11 e->setVisible(true)' 'src/plugins/p/made.cpp:13 f->show()' \
             'src/plugins/p/made.cpp:18 g->showMaximized()' 'src/plugins/p/made.cpp:20 h->show()' \
             'src/plugins/p/made.cpp:22 i->open()' 'src/plugins/p/made.cpp:23 i->exec()'; do
    grep -qF "$named" <<<"$out" || fail "dialog check did not name $named: $out"
done
grep -qE 'w->show|x->show' <<<"$out" && fail "dialog check named a widget made through auto: $out"

# ---- Window waits: stopReceiving() only in the capture framework (its
# tests too), ExcludeUserInputEvents in no product code; comments and
# literals are not read.
t=$work/waits
plant src/libs/corvane/capture/captureactivity.cpp 'void CaptureActivity::end()' '{' \
    '    m_receiver->stopReceiving();' '}'
plant src/libs/corvane/capture/tests/tst_capture.cpp '    receiver.stopReceiving();'
plant src/plugins/p/view.cpp '// Gone, it no longer calls stopReceiving() by hand.' \
    'QString const why = tr("stopReceiving() and ExcludeUserInputEvents");'
plant src/plugins/p/tests/tst_view.cpp 'loop.exec(QEventLoop::ExcludeUserInputEvents);'
plant benchmarks/bench_view.cpp 'loop.exec(QEventLoop::ExcludeUserInputEvents);'
run "$t" check-window-waits.sh
[ $rc -eq 0 ] || fail "window-wait check refused the capture framework, tests or comments: $out"
grep -q 'no receiver stops by hand, no input held back' <<<"$out" \
    || fail "window-wait check did not say what it found: $out"
plant src/plugins/p/receiver.cpp 'Receiver::~Receiver()' '{' '    stopReceiving();' '}'
plant src/app/a/tests/tst_a.cpp '    capture->stopReceiving ();'
plant src/plugins/p/archive.cpp 'void Archive::wait()' '{' \
    '    loop.exec(QEventLoop::ExcludeUserInputEvents);' '}'
run "$t" check-window-waits.sh
[ $rc -ne 0 ] || fail "window-wait check passed a receiver that stops by hand: $out"
for named in 'src/plugins/p/receiver.cpp:3:' 'src/app/a/tests/tst_a.cpp:1:' \
             'src/plugins/p/archive.cpp:3:'; do
    grep -qF "$named" <<<"$out" || fail "window-wait check did not name $named: $out"
done
grep -qE 'view\.cpp|tst_view|bench_view|captureactivity|tst_capture' <<<"$out" \
    && fail "window-wait check named a line it must pass: $out"
run "$t" check-window-waits.sh src/libs
[ $rc -eq 0 ] || fail "window-wait check refused a folder without a wait: $out"

[ $failures -eq 0 ] && echo "All checks behaved."
exit $((failures > 0))
