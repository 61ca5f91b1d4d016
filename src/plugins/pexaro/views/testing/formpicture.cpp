/*
 * Writes a form down as lines of text and compares them with a stored picture. formPicture()
 * starts with the top widget's sizes, then walks the widget tree through describe(), which indents
 * each widget's line() under its parent's, and last follows the focus chain. pictureMatches()
 * takes that text, reads the expected one from a file and, on a difference, saves the new text and
 * reports the first line that differs. Titles, names and tips go through quoted(), so a line break
 * in them does not split a line.
 */
#include "formpicture.h"

#include "screenshots.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDial>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace ViewsTesting {

namespace {

QString quoted(QString text)
{
    // Backslashes are doubled first; done later, this would also double those the next two steps
    // put in.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString sizeText(QSize const &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What the widget shows as its own text: a button's or label's text, a
// group's title, a box's entries, a dial's range.
QString shownText(QWidget const *widget)
{
    if (auto const *button = qobject_cast<QAbstractButton const *>(widget))
        return QStringLiteral(" text=") + quoted(button->text())
            + (button->isCheckable() ? (button->isChecked() ? QStringLiteral(" checked")
                                                            : QStringLiteral(" unchecked"))
                                     : QString());
    if (auto const *label = qobject_cast<QLabel const *>(widget))
        return QStringLiteral(" text=") + quoted(label->text());
    if (auto const *group = qobject_cast<QGroupBox const *>(widget))
        return QStringLiteral(" title=") + quoted(group->title());
    if (auto const *edit = qobject_cast<QLineEdit const *>(widget))
        return QStringLiteral(" text=") + quoted(edit->text()) + QStringLiteral(" placeholder=")
            + quoted(edit->placeholderText());
    if (auto const *box = qobject_cast<QComboBox const *>(widget)) {
        QStringList items;
        // An entry reads text=data, so Red with data 1 and Blue with data 2 give "Red=1|Blue=2";
        // data that has no string form leaves nothing after the equals sign.
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        return QStringLiteral(" items=") + quoted(items.join(QLatin1Char('|')))
            + QStringLiteral(" current=%1").arg(box->currentIndex());
    }
    if (auto const *box = qobject_cast<QAbstractSpinBox const *>(widget))
        return QStringLiteral(" text=") + quoted(box->text());
    if (auto const *dial = qobject_cast<QDial const *>(widget))
        return QStringLiteral(" range=%1..%2 value=%3")
            .arg(dial->minimum())
            .arg(dial->maximum())
            .arg(dial->value());
    return QString();
}

QString line(QWidget const *widget, QWidget const *top)
{
    QString text = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
        + quoted(widget->objectName()) + shownText(widget);
    // A hidden widget has no place: Qt lays out only what is shown, and
    // what a hidden one keeps is whatever it was made with. The pictures
    // with every widget shown give the places of those.
    if (widget->isVisibleTo(top)) {
        QRect const geometry(widget->mapTo(top, QPoint(0, 0)), widget->size());
        text += QStringLiteral(" at %1,%2 %3 shown")
                    .arg(geometry.x())
                    .arg(geometry.y())
                    .arg(sizeText(geometry.size()));
    } else {
        text += QStringLiteral(" hidden");
    }
    text += widget->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled");
    text += QStringLiteral(" font=%1").arg(widget->font().toString());
    if (!widget->toolTip().isEmpty())
        text += QStringLiteral(" tip=") + quoted(widget->toolTip());
    if (!widget->styleSheet().isEmpty())
        text += QStringLiteral(" style=") + quoted(widget->styleSheet());
    if (!widget->whatsThis().isEmpty())
        text += QStringLiteral(" whatsthis=") + quoted(widget->whatsThis());
    text += QStringLiteral(" hint=%1 minimum=%2")
                .arg(sizeText(widget->sizeHint()), sizeText(widget->minimumSizeHint()));
    return text;
}

void describe(QWidget const *widget, QWidget const *top, int depth, QStringList &lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + line(widget, top);
    QList<QWidget const *> children;
    // Child windows, such as dialogs owned by the form, are left out with all below them, as they
    // have no place in its layout.
    for (QObject const *child : widget->children())
        if (child->isWidgetType() && !static_cast<QWidget const *>(child)->isWindow())
            children << static_cast<QWidget const *>(child);
    // A sibling's line without its children sorts the siblings; the names
    // come first in it.
    std::stable_sort(children.begin(), children.end(), [top](QWidget const *a, QWidget const *b) {
        // Widgets with the same class, name and text are ordered by what follows in the line, such
        // as the place, compared as text, where 10 comes before 9. Wholly equal lines keep their
        // order of creation, as the sort is stable.
        return line(a, top) < line(b, top);
    });
    for (QWidget const *child : children)
        describe(child, top, depth + 1, lines);
}

} // namespace

QString formPicture(QWidget *top)
{
    QStringList lines;
    lines << QStringLiteral("top %1 hint=%2 minimum=%3")
                 .arg(sizeText(top->size()), sizeText(top->sizeHint()),
                      sizeText(top->minimumSizeHint()));
    describe(top, top, 0, lines);
    lines << QStringLiteral("tab order:");
    QWidget *widget = top;
    // The focus chain of the top widget's window, from the top widget on,
    // through the widgets that take the Tab key.
    for (int guard = 0; guard < 1000; ++guard) {
        // The chain is a ring through the whole window, so it comes back to the top widget and
        // ends there; the guard bounds the walk at 1000 steps.
        widget = widget->nextInFocusChain();
        if (widget == top)
            break;
        // Widgets elsewhere in the window are passed over, as are those that take focus by click
        // alone. A disabled widget is still listed, since its enabled state is not asked.
        if (top->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus)
            && widget->isVisibleTo(top))
            lines << QStringLiteral("  ") + widget->metaObject()->className() + QLatin1Char(' ')
                    + quoted(widget->objectName())
                    + (widget->objectName().isEmpty()
                           ? QStringLiteral(" in ") + quoted(widget->parentWidget()->objectName())
                           : QString());
    }
    // The text ends in a line break and is compared exactly, so a stored picture must end in one
    // too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool pictureMatches(QString const &picture, QString const &folder, QString const &name,
                    QString *why)
{
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".picture"));
    QString expected;
    if (file.open(QIODevice::ReadOnly))
        expected = QString::fromUtf8(file.readAll());
    // `why` is left untouched on a match and must point to a string otherwise. A file that cannot
    // be opened counts as empty text.
    if (expected == picture)
        return true;
    QFile written(screenshotPath(name + QStringLiteral(".picture")));
    if (written.open(QIODevice::WriteOnly | QIODevice::Truncate))
        written.write(picture.toUtf8());
    QStringList const want = expected.split(QLatin1Char('\n'));
    QStringList const got = picture.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
        QString const a = want.value(i, QStringLiteral("(nothing)"));
        QString const b = got.value(i, QStringLiteral("(nothing)"));
        if (a != b) {
            *why = QStringLiteral("line %1 of %2: expected\n  %3\nbut the form shows\n  %4\n(the "
                                  "whole picture is in %5)")
                       .arg(i + 1)
                       .arg(file.fileName(), a, b, written.fileName());
            break;
        }
    }
    if (expected.isEmpty())
        *why = QStringLiteral("no expected picture %1; the form's is in %2")
                   .arg(file.fileName(), written.fileName());
    return false;
}

} // namespace ViewsTesting
