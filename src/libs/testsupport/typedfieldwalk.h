#pragma once

// A walk over the typed fields of a window: every line edit and spin box a
// user can type into is found in the widget tree (tabs included, each tab
// shown in turn) and given the texts that validators used to turn into
// other numbers. Each text must stay exactly as typed; a text the field
// does not take must be refused with its reason shown beside the field,
// with OK, Apply, Next and Finish off and Enter changing nothing, and the
// meter must be unchanged after a refusal (the walk asks the test). Every
// reason shown lies inside its window over no input or button (the field's
// own included) and shows its whole text. Every number box is wide enough
// to show each end of its range. For the long text and the number
// no float holds, nothing in the window but the reason may move or resize
// when the refusal shows, nor when the original text is typed back and the
// reason goes; the original text, a valid value, is taken again. A switch
// or a choice that shows more fields changes neither the window's size nor
// where its buttons lie.

#include <testsupport/screenfit.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QWizard>

#include <QDateTimeEdit>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>

namespace TestSupport {

// The texts of the walk: a decimal comma, digit grouping (Qt's number
// boxes read "1,5" as 15), a wavelength with a decimal point, an exponent
// (which a number box cannot show), a number no float holds and one no
// double holds, a minus sign, infinity, not a number, nothing, letters, 300
// characters with slashes, an address with an octet above 255 and an
// exponent without digits. The text the field held is typed back last, a
// valid value.
inline QStringList typedFieldTexts()
{
    return { QStringLiteral("1,5"),       QStringLiteral("1,000"),
             QStringLiteral("390.5"),     QStringLiteral("1.5e3"),
             QStringLiteral("1e39"),      QStringLiteral("1e999"),
             QStringLiteral("-3"),        QStringLiteral("inf"),
             QStringLiteral("nan"),       QString(),
             QStringLiteral("abc"),       QStringLiteral("N/").repeated(150),
             QStringLiteral("999.1.1.1"), QStringLiteral("1e") };
}

// The texts after which the walk also asks that nothing but the reason
// moved or resized in the window: 300 characters and a number no float
// holds (the reasons that grew forms most).
inline QStringList typedFieldLayoutTexts()
{
    return { QStringLiteral("N/").repeated(150), QStringLiteral("1e39") };
}

// The number a text is written as, read apart from the product's rule: its
// shape checked (digits, at most one decimal mark, the system locale's, an
// optional exponent with digits), the mark made a point, and the text read
// by the C++ stream of the classic locale. NaN when the text is no such
// number.
inline double typedFieldWrittenNumber(QString const &text)
{
    QChar const point = QLocale::system().decimalPoint();
    QString const pattern = QStringLiteral("^\\s*[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?\\s*$")
                                .arg(QRegularExpression::escape(QString(point)));
    if (!QRegularExpression(pattern).match(text).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    std::istringstream stream(
        QString(text).replace(point, QLatin1Char('.')).trimmed().toStdString());
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return stream.fail() ? std::numeric_limits<double>::quiet_NaN() : value;
}

// Where every widget shown in the window lies (mapped to the window), the
// window's own size among them, but the floating reasons (they are to
// show): two records compared say what moved or resized.
inline QMap<QWidget *, QRect> widgetPlaces(QWidget *window)
{
    QMap<QWidget *, QRect> shown;
    if (!window)
        return shown;
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    shown.insert(window, QRect(QPoint(), window->size()));
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->isVisible() && widget->window() == window
            && widget->objectName() != QLatin1String("typedFieldReason")
            && widget->objectName() != QLatin1String("typedFieldFrame"))
            shown.insert(widget, QRect(widget->mapTo(window, QPoint()), widget->size()));
    return shown;
}

// The part of a widget in sight in its window (cut by each widget that
// holds it: a scroll area's view, a splitter's side), in the window's
// coordinates.
inline QRect shownPart(QWidget const *widget)
{
    QWidget const *window = widget->window();
    QRect part(widget->mapTo(window, QPoint()), widget->size());
    for (QWidget const *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        part &= QRect(up->mapTo(window, QPoint()), up->size());
    return part;
}

// What a user may type into, choose or press in the window, each where it
// is in sight, by a name for the message: fields, boxes, lists and tables,
// buttons of every kind, sliders and scroll bars, tab bars, menu bars.
inline QMap<QWidget *, QRect> inputPlaces(QWidget *window)
{
    QMap<QWidget *, QRect> inputs;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        bool const input = qobject_cast<QAbstractButton *>(widget)
            || qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
            || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSlider *>(widget)
            || qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QTextEdit *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTabBar *>(widget)
            || qobject_cast<QMenuBar *>(widget);
        QRect const part = shownPart(widget);
        if (input && !part.isEmpty())
            inputs.insert(widget, part);
    }
    return inputs;
}

// What a user sees of a window's shape: its size, and where its push
// buttons lie (but those in a scroll area's view, which scroll with what
// they belong to).
struct FormShape
{
    QSize size;
    QMap<QWidget *, QRect> buttons;
};

inline FormShape formShape(QWidget *window)
{
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    FormShape shape;
    shape.size = window->size();
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->window() != window)
            continue;
        bool scrolled = false;
        for (QWidget *up = button->parentWidget(); up && up != window && !scrolled;
             up = up->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea *>(up) != nullptr;
        if (!scrolled)
            shape.buttons.insert(button, QRect(button->mapTo(window, QPoint()), button->size()));
    }
    return shape;
}

// The window's size and where the push buttons of one bar lie in it (an
// editor's foot, whose pages change what lies above it): the window's other
// buttons belong to what the page shows.
inline FormShape formShape(QWidget *window, QWidget const *bar)
{
    FormShape shape = formShape(window);
    for (auto it = shape.buttons.begin(); it != shape.buttons.end();) {
        if (bar->isAncestorOf(it.key()))
            ++it;
        else
            it = shape.buttons.erase(it);
    }
    return shape;
}

// What changed between two shapes of the window: its size, a button that
// moved or went (the first few told), each line led by `where`.
inline QStringList shapeChanges(FormShape const &before, FormShape const &after,
                                QString const &where)
{
    QStringList changes;
    if (before.size != after.size)
        changes << QStringLiteral("%1: the window went from %2x%3 to %4x%5")
                       .arg(where)
                       .arg(before.size.width())
                       .arg(before.size.height())
                       .arg(after.size.width())
                       .arg(after.size.height());
    for (auto it = before.buttons.cbegin(); it != before.buttons.cend(); ++it) {
        auto const now = after.buttons.constFind(it.key());
        if (now == after.buttons.cend() || now.value() == it.value())
            continue;
        auto const *button = static_cast<QPushButton *>(it.key());
        changes << QStringLiteral("%1: \"%2\" moved from %3,%4 to %5,%6")
                       .arg(where, button->text())
                       .arg(it.value().x())
                       .arg(it.value().y())
                       .arg(now.value().x())
                       .arg(now.value().y());
        if (changes.size() > 4)
            break;
    }
    return changes;
}

// The typed fields of a meter's setup form that refuse what the quick walk
// types (the long text, 1e39), by the meter's model: the alias and the
// averaging, and the longest automatic exposure of the meters that choose
// their own; the KV-900's colour temperature and Y level.
inline QStringList setupFieldsRefusingQuickWalk(QString const &model)
{
    if (model == QLatin1String("KV-900"))
        return { QStringLiteral("doubleSpinBoxCCT"), QStringLiteral("doubleSpinBoxNormalYLevel") };
    QStringList fields { QStringLiteral("lineEditAlias"), QStringLiteral("spinBoxAverage") };
    if (model == QLatin1String("KV-410") || model == QLatin1String("KV-510"))
        fields << QStringLiteral("doubleSpinBoxMaxAutoExposure");
    return fields;
}

class TypedFieldWalk
{
public:
    // What changed in the meter since the walk last asked; empty when
    // nothing did. Asked after every refusal.
    std::function<QString()> meterChange;
    // A text was taken: what the meter holds now is the new reference.
    std::function<void()> taken;
    // Fields that take any text (names, filters) or whose text is checked
    // by their form (a meter's channel), by object name: they need no rule.
    QStringList freeText;
    // Called for the window and for each tab shown, after its fields: the
    // test opens the dialogs reachable from there and walks them.
    std::function<void(QWidget *)> visit;
    // Check boxes that hide fields while checked (automatic exposure...), by
    // object name: each is unchecked for a second walk of its area, then
    // checked again.
    QStringList switches;
    // Combo boxes whose choice shows more fields, with that choice ("Manual"
    // sync shows its frequency): chosen for a second walk, then put back.
    QMap<QString, QString> choices;

    // The meter is a served one that keeps its flash in the folder: after
    // every refusal its images must be byte for byte those it held when a
    // text was last taken. `settle` waits until the program is idle.
    void watchFlash(QString const &folder, std::function<void()> settle)
    {
        auto kept = std::make_shared<QMap<QString, QByteArray>>(flashImages(folder));
        meterChange = [folder, settle, kept] {
            settle();
            QMap<QString, QByteArray> const now = flashImages(folder);
            QStringList changed;
            for (QString const &name : kept->keys() + now.keys())
                if (kept->value(name) != now.value(name) && !changed.contains(name))
                    changed << name;
            return changed.join(QStringLiteral(", "));
        };
        taken = [folder, settle, kept] {
            settle();
            *kept = flashImages(folder);
        };
    }

    // The texts typed into each field, in turn; typedFieldLayoutTexts()
    // alone make the quick walk of the screen walks.
    QStringList texts = typedFieldTexts();
    // Where a picture of the screen is kept as each field first shows a
    // reason (<folder>/<prefix>-<window>-<field>.png), to be looked at;
    // none when the folder is empty.
    QString screensFolder;
    QString screensPrefix;
    // Fields whose taken text asks whether to write it into the meter, by
    // object name: the walk's answer (No) puts back what the meter holds.
    QStringList asking;
    // Fields without a rule are passed over (their rules are another
    // walk's question) instead of told as problems.
    bool onlyRuled = false;
    // Each field is walked once in the life of the walk, however often
    // the window shows it.
    bool once = false;

    QStringList problems;
    // "window title: field" of every field walked.
    QStringList walked;
    // "window title: field" of every field that refused a text typed.
    QStringList refused;

    // Whether the walk met the field, named "window: field" or by its
    // object name alone.
    bool found(QString const &field) const { return isNamed(walked, field); }

    // The fields among those named (as found() names them) that refused
    // no text typed into them, or were never walked: each named field must
    // hold its rule.
    QStringList unrefused(QStringList const &fields) const
    {
        QStringList missing;
        for (QString const &field : fields)
            if (!isNamed(refused, field))
                missing << field;
        return missing;
    }

    // Walks the fields under the widget, every tab of its tab widgets
    // shown in turn.
    void walk(QWidget *root)
    {
        activate(root->window());
        walkArea(root);
        for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            int const current = tabs->currentIndex();
            for (int index = 0; index < tabs->count(); ++index) {
                if (index == current || !tabs->isTabEnabled(index))
                    continue;
                tabs->setCurrentIndex(index);
                QCoreApplication::processEvents();
                walkArea(tabs->widget(index));
            }
            tabs->setCurrentIndex(current);
        }
    }

private:
    static bool isNamed(QStringList const &names, QString const &field)
    {
        for (QString const &name : names)
            if (name == field || name.endsWith(QStringLiteral(": ") + field))
                return true;
        return false;
    }

    // The images a served meter keeps in its flash folder, by file name.
    static QMap<QString, QByteArray> flashImages(QString const &folder)
    {
        QMap<QString, QByteArray> images;
        QDir const dir(folder);
        for (QString const &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                images.insert(name, file.readAll());
        }
        return images;
    }

    // Focus moves only in the active window: fields there see it come and
    // go as a user's do.
    void activate(QWidget *window)
    {
        if (QApplication::activeWindow() == window)
            return;
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window, 2000))
            problems << window->windowTitle()
                    + QStringLiteral(": the window did not become active");
    }

    static QString nameOf(QWidget *field)
    {
        QString name = field->objectName();
        if (name.isEmpty() || name == QLatin1String("qt_spinbox_lineedit")) {
            if (auto *combo = qobject_cast<QComboBox *>(field->parentWidget()))
                name = combo->objectName();
        }
        QString const title = field->window()->windowTitle();
        return (title.isEmpty() ? QString::fromLatin1(field->window()->metaObject()->className())
                                : title)
            + QStringLiteral(": ") + name;
    }

    static bool isTyped(QWidget *widget)
    {
        if (!widget->isVisible() || !widget->isEnabled())
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // A spin box's own editor is walked as the spin box.
            return !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
        }
        auto *box = qobject_cast<QAbstractSpinBox *>(widget);
        return box && !box->isReadOnly()
            && (qobject_cast<QSpinBox *>(box) || qobject_cast<QDoubleSpinBox *>(box)
                || qobject_cast<QDateTimeEdit *>(box));
    }

    static QString shownText(QWidget *field)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            return edit->text();
        auto *box = static_cast<QAbstractSpinBox *>(field);
        QString text = box->text();
        QString prefix;
        QString suffix;
        if (auto *whole = qobject_cast<QSpinBox *>(box)) {
            prefix = whole->prefix();
            suffix = whole->suffix();
        } else if (auto *real = qobject_cast<QDoubleSpinBox *>(box)) {
            prefix = real->prefix();
            suffix = real->suffix();
        }
        if (!prefix.isEmpty() && text.startsWith(prefix))
            text.remove(0, prefix.size());
        if (!suffix.isEmpty() && text.endsWith(suffix))
            text.chop(suffix.size());
        return text;
    }

    // A taken text shown otherwise, as it may be: a number box writes the
    // number it took in its own digits ("390.5" as "390.50"), and a field
    // that asked to write the meter and was told No shows what the meter
    // holds, the text it had.
    bool shownAsTaken(QWidget *field, QString const &name, QString const &text,
                      QString const &shown, QString const &refusal, QString const &original) const
    {
        if (!refusal.isEmpty())
            return false;
        if (asking.contains(name.section(QStringLiteral(": "), -1)) && shown == original)
            return true;
        if (!qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QDateTimeEdit *>(field))
            return false;
        double const typed = typedFieldWrittenNumber(text);
        return !std::isnan(typed) && typedFieldWrittenNumber(shown) == typed;
    }

    // Where the text shown parts from the text typed.
    static QString differs(QString const &typed, QString const &shown)
    {
        int from = 0;
        while (from < typed.size() && from < shown.size() && typed.at(from) == shown.at(from))
            ++from;
        return QStringLiteral("\"%1\" (%2 characters, from character %3: \"%4\")")
            .arg(shown.left(40))
            .arg(shown.size())
            .arg(from + 1)
            .arg(shown.mid(from, 20));
    }

    // The user selects what is typed there and types over it. A spin box
    // selects its number only: on an empty number nothing is selected, and
    // Delete would take its suffix instead.
    static void type(QWidget *field, QString const &text)
    {
        // A part that never answers takes no text: what the field shows
        // afterwards is checked, and says so.
        static_cast<void>(awaitAnswer(field));
        reveal(field);
        field->setFocus();
        bool selected = true;
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            edit->selectAll();
        } else if (qobject_cast<QDateTimeEdit *>(field)) {
            // A date is selected whole as a user does, with Ctrl+A.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        } else {
            auto *box = static_cast<QAbstractSpinBox *>(field);
            box->selectAll();
            QLineEdit const *boxEdit = box->findChild<QLineEdit *>();
            selected = boxEdit && boxEdit->hasSelectedText();
        }
        if (selected)
            QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // The field scrolled into view, as a user does before typing.
    static void reveal(QWidget *field)
    {
        for (QWidget *up = field->parentWidget(); up; up = up->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(up))
                scroll->ensureWidgetVisible(field);
    }

    // The edit ends as when the user leaves the field.
    static void leave(QWidget *field)
    {
        field->clearFocus();
        QCoreApplication::processEvents();
    }

    // The buttons that would take the form's values: OK, Apply, Save, Yes
    // and a wizard's Next, Finish and Commit, shown in the part of the
    // window that holds the field.
    static QList<QAbstractButton *> confirmButtons(QWidget *field)
    {
        QList<QAbstractButton *> buttons;
        if (auto *wizard = qobject_cast<QWizard *>(field->window())) {
            for (QWizard::WizardButton which :
                 { QWizard::NextButton, QWizard::FinishButton, QWizard::CommitButton })
                if (QAbstractButton *button = wizard->button(which))
                    buttons << button;
        }
        for (QWidget *area = field->parentWidget(); area; area = area->parentWidget()) {
            QList<QDialogButtonBox *> const boxes = area->findChildren<QDialogButtonBox *>();
            if (boxes.isEmpty())
                continue;
            for (QDialogButtonBox *box : boxes)
                for (QAbstractButton *button : box->buttons()) {
                    QDialogButtonBox::ButtonRole const role = box->buttonRole(button);
                    if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::ApplyRole
                        || role == QDialogButtonBox::YesRole)
                        buttons << button;
                }
            break;
        }
        return buttons;
    }

    void walkArea(QWidget *area)
    {
        walkShown(area);
        if (visit)
            visit(area);
        if (m_revealing)
            return;
        m_revealing = true;
        for (QCheckBox *box : area->findChildren<QCheckBox *>()) {
            if (!switches.contains(box->objectName()) || !box->isVisible() || !box->isEnabled()
                || !box->isChecked())
                continue;
            QWidget *window = box->window();
            FormShape const before = formShape(window);
            QString const where
                = QStringLiteral("%1: %2").arg(nameOf(box), box->text().remove(QLatin1Char('&')));
            box->click();
            problems << shapeChanges(before, formShape(window),
                                     where + QStringLiteral(" unticked"));
            walkShown(area);
            box->click();
            problems << shapeChanges(before, formShape(window),
                                     where + QStringLiteral(" ticked again"));
        }
        for (QComboBox *combo : area->findChildren<QComboBox *>()) {
            if (!choices.contains(combo->objectName()) || !combo->isVisible()
                || !combo->isEnabled())
                continue;
            int const chosen = combo->findText(choices.value(combo->objectName()));
            int const current = combo->currentIndex();
            if (chosen < 0 || chosen == current)
                continue;
            QWidget *window = combo->window();
            FormShape const before = formShape(window);
            QString const where = QStringLiteral("%1 on \"%2\"").arg(nameOf(combo));
            combo->setCurrentIndex(chosen);
            problems << shapeChanges(before, formShape(window), where.arg(combo->currentText()));
            walkShown(area);
            combo->setCurrentIndex(current);
            problems << shapeChanges(before, formShape(window), where.arg(combo->currentText()));
        }
        m_revealing = false;
    }

    // A part that waits for its meter shows a busy cursor and has its
    // controls off: a user waits for it to answer before typing. False when
    // it still waits after half a minute.
    static bool awaitAnswer(QWidget *root)
    {
        QPointer<QWidget> const held(root->window());
        return QTest::qWaitFor(
            [held] {
                if (!held)
                    return true;
                for (QWidget *widget : held->findChildren<QWidget *>())
                    if (widget->isVisible() && widget->testAttribute(Qt::WA_SetCursor)
                        && widget->cursor().shape() == Qt::BusyCursor)
                        return false;
                return true;
            },
            30000);
    }

    void walkShown(QWidget *root)
    {
        if (!awaitAnswer(root))
            problems << root->window()->windowTitle()
                    + QStringLiteral(": still waiting for its meter after 30 s");
        QList<QPointer<QWidget>> fields;
        for (QWidget *widget : root->findChildren<QWidget *>())
            if (isTyped(widget))
                fields << widget;
        for (QPointer<QWidget> const &field : fields)
            if (field && isTyped(field))
                walkField(field);
    }

    void walkField(QWidget *field)
    {
        QString const name = nameOf(field);
        QString const baseName = name.section(QStringLiteral(": "), -1);
        bool const ruled = Utils::TypedField::of(field) != nullptr;
        if (!ruled && onlyRuled)
            return;
        if (!ruled && !freeText.contains(baseName)) {
            problems << name + QStringLiteral(": no rule for what is typed");
            return;
        }
        if (once && m_done.contains(QPointer<QWidget>(field)))
            return;
        m_done << field;
        walked << name;
        // A number box shows each value its rule takes whole.
        if (auto const *box = qobject_cast<QAbstractSpinBox const *>(field)) {
            QString const narrow = narrowNumberBox(box);
            if (!narrow.isEmpty())
                problems << name + QStringLiteral(": ") + narrow;
        }
        QPointer<QWidget> window = field->window();
        QString const original = shownText(field);
        bool const originalTaken = Utils::TypedField::refusal(field).isEmpty();
        QStringList typed = texts;
        // A date box is also given a date it takes, in its own format.
        if (auto *date = qobject_cast<QDateTimeEdit *>(field))
            typed << date->locale().toString(date->minimumDate().addDays(40),
                                             date->displayFormat());
        QStringList const layoutTexts = typedFieldLayoutTexts();
        bool pictured = screensFolder.isEmpty();
        for (QString const &text : typed) {
            bool const laidOut = layoutTexts.contains(text);
            if (laidOut)
                reveal(field);
            Places const before = laidOut ? places(window) : Places();
            type(field, text);
            leave(field);
            if (!field || !window || !window->isVisible()) {
                problems << name + QStringLiteral(": the window went after \"%1\"").arg(text);
                return;
            }
            QString const shown = shownText(field);
            QString const refusal = Utils::TypedField::refusal(field);
            if (shown != text && !shownAsTaken(field, name, text, shown, refusal, original))
                problems << name
                        + QStringLiteral(": \"%1\" shows as %2")
                              .arg(text.left(40), differs(text, shown));
            if (laidOut)
                checkPlaces(before, window, name,
                            QStringLiteral("after \"%1\"").arg(text.left(40)));
            if (!refusal.isEmpty())
                checkWhole(field, name, text);
            if (!refusal.isEmpty() && !pictured)
                pictured
                    = !saveScreen(screensFolder, screensPrefix + QLatin1Char('-') + name).isEmpty();
            if (refusal.isEmpty()) {
                checkTaken(field, name, text);
                if (taken)
                    taken();
            } else {
                if (!refused.contains(name))
                    refused << name;
                checkRefusal(field, name, text, refusal);
            }
            if (!field || !window)
                return;
            if (laidOut) {
                type(field, original);
                leave(field);
                if (!field || !window)
                    return;
                if (Utils::TypedField::refusal(field).isEmpty()) {
                    Utils::TypedField *watch = Utils::TypedField::of(field);
                    if (watch && watch->reasonLabel() && watch->reasonLabel()->isVisible()
                        && watch->reasonLabel()->objectName() == QLatin1String("typedFieldReason"))
                        problems << name
                                + QStringLiteral(": the reason stays after \"%1\" is typed back")
                                      .arg(original.left(40));
                }
                checkPlaces(before, window, name,
                            QStringLiteral("when \"%1\" is typed back after \"%2\"")
                                .arg(original.left(40), text.left(40)));
            }
        }
        type(field, original);
        leave(field);
        // The valid value the field held is taken again.
        if (field && originalTaken && !Utils::TypedField::refusal(field).isEmpty())
            problems << name
                    + QStringLiteral(": \"%1\", which it held, is refused: %2")
                          .arg(original.left(40), Utils::TypedField::refusal(field));
        if (field && taken)
            taken();
    }

    bool m_revealing = false;
    // The fields walked (a field gone is no longer among them).
    QList<QPointer<QWidget>> m_done;

    using Places = QMap<QWidget *, QRect>;
    static Places places(QWidget *window) { return widgetPlaces(window); }

    static QString describe(QWidget *widget)
    {
        QString name = widget->objectName().isEmpty()
            ? QString::fromLatin1(widget->metaObject()->className())
            : widget->objectName();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            if (!button->text().isEmpty())
                name += QStringLiteral(" \"%1\"").arg(button->text());
        return widget->isWindow() ? QStringLiteral("the window") : name;
    }

    static QString rect(QRect const &r)
    {
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }

    // Nothing shown before moved or resized (the first few told).
    void checkPlaces(Places const &before, QWidget *window, QString const &name,
                     QString const &when)
    {
        Places const after = places(window);
        int told = 0;
        for (auto it = before.cbegin(); it != before.cend() && told < 3; ++it) {
            auto const now = after.constFind(it.key());
            if (now == after.cend() || now.value() == it.value())
                continue;
            problems << name
                    + QStringLiteral(": %1 %2 moved or resized from %3 to %4")
                          .arg(when, describe(it.key()), rect(it.value()), rect(now.value()));
            // A failure's message holds only the first few problems.
            qWarning("%s", qPrintable(problems.last()));
            ++told;
        }
    }

    // The reason shown lies inside the window, over no input or button a
    // user may need (the field's own included), and shows its whole text; a
    // line of the form's own may hold it in the field's tool tip instead.
    void checkWhole(QWidget *field, QString const &name, QString const &text)
    {
        Utils::TypedField *watch = Utils::TypedField::of(field);
        QLabel *reason = watch ? watch->reasonLabel() : nullptr;
        if (!reason || !reason->isVisible())
            return;
        QWidget *window = reason->window();
        QRect const place(reason->mapTo(window, QPoint()), reason->size());
        QString const quoted = QStringLiteral("\"%1\"").arg(text.left(40));
        if (!window->rect().contains(place))
            problems << name
                    + QStringLiteral(": the reason of %1 lies at %2, outside the window %3")
                          .arg(quoted, rect(place), rect(window->rect()));
        bool const floating = reason->objectName() == QLatin1String("typedFieldReason");
        if (floating) {
            QMap<QWidget *, QRect> const inputs = inputPlaces(window);
            for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
                if (it.key() != reason && it.value().intersects(place)) {
                    problems << name
                            + QStringLiteral(": the reason of %1 at %2 lies over %3 at %4")
                                  .arg(quoted, rect(place), describe(it.key()), rect(it.value()));
                    break;
                }
        }
        bool const fits = !reason->wordWrap()
            ? reason->fontMetrics().horizontalAdvance(reason->text())
                <= reason->contentsRect().width() + 1
            : reason->heightForWidth(reason->width()) <= reason->height();
        if (fits)
            return;
        if (floating) {
            problems << name
                    + QStringLiteral(": the reason of %1 is cut to %2").arg(quoted, rect(place));
            return;
        }
        QPoint const middle = field->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, field->mapToGlobal(middle));
        QCoreApplication::sendEvent(field, &help);
        bool const told = QToolTip::isVisible() && QToolTip::text().contains(reason->text());
        QToolTip::hideText();
        if (!told)
            problems << name
                    + QStringLiteral(": the reason of %1 is cut to %2 without its whole text")
                          .arg(quoted, rect(place));
    }

    // What the form took from a text its field took: a number box's value,
    // a number rule's reading, a date box's date, each the text's own.
    void checkTaken(QWidget *field, QString const &name, QString const &text)
    {
        QString const quoted = QStringLiteral("\"%1\"").arg(text.left(40));
        if (auto *date = qobject_cast<QDateTimeEdit *>(field)) {
            QDate const written = date->locale().toDate(text, date->displayFormat());
            if (date->date() != written)
                problems << name
                        + QStringLiteral(": %1 was taken as %2")
                              .arg(quoted, date->date().toString(Qt::ISODate));
            return;
        }
        double taken = std::numeric_limits<double>::quiet_NaN();
        if (qobject_cast<QSpinBox *>(field) || qobject_cast<QDoubleSpinBox *>(field)) {
            auto *box = static_cast<QAbstractSpinBox *>(field);
            if (!box->specialValueText().isEmpty() && box->text() == box->specialValueText())
                return;
            taken = box->property("value").toDouble();
        } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            auto const *rule = qobject_cast<Utils::TypedFieldValidator const *>(edit->validator());
            // Only a number rule reads a number (names and addresses are
            // taken as text); a taken text it reads as none is an empty
            // optional entry.
            taken = rule ? rule->toNumber(text) : taken;
            if (std::isnan(taken))
                return;
        }
        double const written = typedFieldWrittenNumber(text);
        if (std::isnan(written) || !(taken == written))
            problems << name
                    + QStringLiteral(": %1 was taken as %2, written as %3")
                          .arg(quoted, QString::number(taken, 'g', 17),
                               QString::number(written, 'g', 17));
    }

    void checkRefusal(QWidget *field, QString const &name, QString const &text,
                      QString const &refusal)
    {
        QString const quoted = QStringLiteral("\"%1\"").arg(text.left(40));
        Utils::TypedField *watch = Utils::TypedField::of(field);
        QLabel *reason = watch ? watch->reasonLabel() : nullptr;
        // The reason, led by the field's name where it stands apart.
        if (!reason || !reason->isVisible() || !reason->text().endsWith(refusal))
            problems << name + QStringLiteral(": %1 refused without its reason shown").arg(quoted);
        for (QAbstractButton *button : confirmButtons(field))
            if (button->isVisible() && button->isEnabled())
                problems << name
                        + QStringLiteral(": \"%1\" is on while %2 is refused")
                              .arg(button->text(), quoted);
        // The user confirms all the same.
        QPointer<QWidget> window = field->window();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        leave(field);
        if (!window || !window->isVisible())
            problems << name + QStringLiteral(": Enter took %1, which was refused").arg(quoted);
        if (meterChange) {
            QString const changed = meterChange();
            if (!changed.isEmpty())
                problems << name
                        + QStringLiteral(": the meter changed after %1 was refused: %2")
                              .arg(quoted, changed);
        }
    }
};

} // namespace TestSupport
