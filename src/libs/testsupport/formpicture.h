#pragma once

// A textual picture of a form: every widget the form holds with what a
// user sees of it (class, name, texts, geometry, visibility, tool tip) and
// what its place in a window depends on (size hints, size policy, font,
// the layouts with their spacing, margins and stretches, the items of its
// choices and the focus chain). Two forms that give the same picture look
// and lay out alike; the picture is compared with a stored one.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMetaType>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace TestSupport {

namespace FormPicture {

// Makes a form to picture, in a table of forms.
using FormMaker = QWidget *(*)();

inline QString sizeText(QSize const &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

inline QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

inline QString policyText(QSizePolicy const &policy)
{
    return QStringLiteral("%1/%2 stretch %3/%4")
        .arg(int(policy.horizontalPolicy()))
        .arg(int(policy.verticalPolicy()))
        .arg(policy.horizontalStretch())
        .arg(policy.verticalStretch());
}

inline QString itemName(QWidget *widget)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()),
                                       quoted(widget->objectName()));
}

inline void describeLayout(QLayout *layout, QString const &indent, QStringList &out)
{
    QMargins const m = layout->contentsMargins();
    QString line = QStringLiteral("%1layout %2 spacing %3 margins %4,%5,%6,%7 constraint %8 "
                                  "hint %9 least %10 enabled %11")
                       .arg(indent, QLatin1String(layout->metaObject()->className()))
                       .arg(layout->spacing())
                       .arg(m.left())
                       .arg(m.top())
                       .arg(m.right())
                       .arg(m.bottom())
                       .arg(int(layout->sizeConstraint()))
                       .arg(sizeText(layout->sizeHint()), sizeText(layout->minimumSize()))
                       .arg(layout->isEnabled());
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        line += QStringLiteral(" grid spacing %1/%2")
                    .arg(grid->horizontalSpacing())
                    .arg(grid->verticalSpacing());
    if (auto *form = qobject_cast<QFormLayout *>(layout))
        line += QStringLiteral(" form spacing %1/%2 growth %3 wrap %4 labels %5")
                    .arg(form->horizontalSpacing())
                    .arg(form->verticalSpacing())
                    .arg(int(form->fieldGrowthPolicy()))
                    .arg(int(form->rowWrapPolicy()))
                    .arg(int(form->labelAlignment()));
    out << line;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QString place = QStringLiteral("%1  item %2").arg(indent).arg(i);
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            place += QStringLiteral(" stretch %1").arg(box->stretch(i));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            place += QStringLiteral(" cell %1,%2 span %3,%4")
                         .arg(row)
                         .arg(column)
                         .arg(rows)
                         .arg(columns);
        }
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            place += QStringLiteral(" row %1 role %2").arg(row).arg(int(role));
        }
        place += QStringLiteral(" align %1").arg(int(item->alignment()));
        if (QWidget *widget = item->widget()) {
            out << place + QStringLiteral(" widget ") + itemName(widget);
        } else if (QLayout *inner = item->layout()) {
            out << place;
            describeLayout(inner, indent + QStringLiteral("    "), out);
        } else if (QSpacerItem *spacer = item->spacerItem()) {
            out << place
                    + QStringLiteral(" spacer %1 %2")
                          .arg(sizeText(spacer->sizeHint()), policyText(spacer->sizePolicy()));
        } else {
            out << place + QStringLiteral(" other");
        }
    }
}

inline void describeWidget(QWidget *widget, QString const &indent, QStringList &out)
{
    QRect const g = widget->geometry();
    out << QStringLiteral("%1%2 at %3,%4 %5 %6 %7 hint %8 least %9")
               .arg(indent, itemName(widget))
               .arg(g.x())
               .arg(g.y())
               .arg(sizeText(g.size()),
                    widget->isVisible()      ? QStringLiteral("visible")
                        : widget->isHidden() ? QStringLiteral("hidden")
                                             : QStringLiteral("unshown"),
                    widget->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                    sizeText(widget->sizeHint()), sizeText(widget->minimumSizeHint()));
    QString const more = indent + QStringLiteral("  ");
    out << more
            + QStringLiteral("policy %1 min %2 max %3 font %4 focus %5")
                  .arg(policyText(widget->sizePolicy()), sizeText(widget->minimumSize()),
                       sizeText(widget->maximumSize()), widget->font().toString())
                  .arg(int(widget->focusPolicy()));
    if (!widget->toolTip().isEmpty())
        out << more + QStringLiteral("tip ") + quoted(widget->toolTip());
    if (!widget->styleSheet().isEmpty())
        out << more + QStringLiteral("style ") + quoted(widget->styleSheet());
    if (widget->autoFillBackground() || widget->testAttribute(Qt::WA_SetPalette))
        out << more
                + QStringLiteral("palette window %1 text %2 fill %3")
                      .arg(widget->palette().color(QPalette::Window).name(),
                           widget->palette().color(QPalette::WindowText).name())
                      .arg(widget->autoFillBackground());
    if (auto *frame = qobject_cast<QFrame *>(widget))
        if (frame->frameShape() != QFrame::NoFrame)
            out << more
                    + QStringLiteral("frame %1 %2")
                          .arg(int(frame->frameShape()))
                          .arg(int(frame->frameShadow()));
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        out << more
                + QStringLiteral("text %1 format %2 wrap %3 align %4 pixmap %5")
                      .arg(quoted(label->text()))
                      .arg(int(label->textFormat()))
                      .arg(label->wordWrap())
                      .arg(int(label->alignment()))
                      .arg(label->pixmap(Qt::ReturnByValue).isNull()
                               ? QString()
                               : sizeText(label->pixmap(Qt::ReturnByValue).size()));
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        out << more
                + QStringLiteral("text %1 checkable %2 checked %3 icon %4 iconsize %5")
                      .arg(quoted(button->text()))
                      .arg(button->isCheckable())
                      .arg(button->isChecked())
                      .arg(button->icon().isNull() ? QStringLiteral("none") : QStringLiteral("set"),
                           sizeText(button->iconSize()));
        if (auto *tool = qobject_cast<QToolButton *>(widget))
            out << more + QStringLiteral("style %1").arg(int(tool->toolButtonStyle()));
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        out << more
                + QStringLiteral("text %1 placeholder %2 readonly %3")
                      .arg(quoted(edit->text()), quoted(edit->placeholderText()))
                      .arg(edit->isReadOnly());
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        out << more
                + QStringLiteral("text %1 placeholder %2 readonly %3")
                      .arg(quoted(edit->toPlainText()), quoted(edit->placeholderText()))
                      .arg(edit->isReadOnly());
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        out << more + QStringLiteral("title %1").arg(quoted(box->title()));
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << quoted(combo->itemText(i));
        out << more
                + QStringLiteral("items [%1] current %2 editable %3")
                      .arg(items.join(QLatin1String(", ")))
                      .arg(combo->currentIndex())
                      .arg(combo->isEditable());
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        QString range;
        if (auto *integer = qobject_cast<QSpinBox *>(widget))
            range = QStringLiteral(" range %1..%2").arg(integer->minimum()).arg(integer->maximum());
        out << more + QStringLiteral("text %1").arg(quoted(spin->text())) + range;
    }
    if (auto *table = qobject_cast<QTableWidget *>(widget)) {
        QStringList columns, rows;
        for (int c = 0; c < table->columnCount(); ++c)
            columns << quoted(table->horizontalHeaderItem(c)
                                  ? table->horizontalHeaderItem(c)->text()
                                  : QString());
        for (int r = 0; r < table->rowCount(); ++r)
            rows << quoted(table->verticalHeaderItem(r) ? table->verticalHeaderItem(r)->text()
                                                        : QString());
        out << more
                + QStringLiteral("columns [%1] rows [%2] headers %3/%4 edit %5 select %6")
                      .arg(columns.join(QLatin1String(", ")), rows.join(QLatin1String(", ")))
                      .arg(!table->horizontalHeader()->isHidden())
                      .arg(!table->verticalHeader()->isHidden())
                      .arg(int(table->editTriggers()))
                      .arg(int(table->selectionBehavior()));
    }
    if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        out << more
                + QStringLiteral("page %1 of %2").arg(stack->currentIndex()).arg(stack->count());
    if (QLayout *layout = widget->layout())
        describeLayout(layout, more, out);
    // The inner widgets of Qt's own composite widgets are theirs; a scroll
    // area's widget is the form's.
    QWidgetList children;
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (scroll->widget())
            children << scroll->widget();
    } else if (!qobject_cast<QAbstractScrollArea *>(widget) && !qobject_cast<QComboBox *>(widget)
               && !qobject_cast<QAbstractSpinBox *>(widget)) {
        for (QObject *child : widget->children()) {
            auto *inner = qobject_cast<QWidget *>(child);
            if (inner && !inner->isWindow()
                && !inner->objectName().startsWith(QLatin1String("qt_")))
                children << inner;
        }
    }
    for (QWidget *child : qAsConst(children))
        describeWidget(child, more, out);
}

// Shows every widget under `top` (but windows), so that a picture gives
// the places of the parts a form hides at first too.
inline void showEverything(QWidget *top)
{
    for (QWidget *widget : top->findChildren<QWidget *>())
        if (!widget->isWindow())
            widget->show();
    QCoreApplication::sendPostedEvents();
}

// The picture of a shown form, with its focus chain at the end.
inline QString of(QWidget *form)
{
    QApplication::processEvents();
    QStringList out;
    describeWidget(form, QString(), out);
    QStringList chain;
    QWidget *next = form->nextInFocusChain();
    for (int i = 0; next && next != form && i < 10000; ++i, next = next->nextInFocusChain())
        if (next->focusPolicy() != Qt::NoFocus && form->isAncestorOf(next))
            chain << itemName(next);
    out << QStringLiteral("focus chain:");
    for (QString const &name : qAsConst(chain))
        out << QStringLiteral("  ") + name;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Compares the picture with the stored file; with FORM_PICTURES_WRITE set
// to a folder, writes the picture there instead of comparing (to store a
// new picture after reading it through). The first differing line is told.
inline bool matches(QString const &picture, QString const &expectedPath, QString *difference)
{
    QByteArray const folder = qgetenv("FORM_PICTURES_WRITE");
    if (!folder.isEmpty()) {
        QFile out(QString::fromLocal8Bit(folder) + QLatin1Char('/')
                  + expectedPath.section(QLatin1Char('/'), -1));
        return out.open(QIODevice::WriteOnly) && out.write(picture.toUtf8()) >= 0;
    }
    QFile file(expectedPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *difference = QStringLiteral("no stored picture %1").arg(expectedPath);
        return false;
    }
    QStringList const expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList const actual = picture.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(expected.size(), actual.size()); ++i)
        if (expected.value(i) != actual.value(i) || i >= expected.size() || i >= actual.size()) {
            *difference = QStringLiteral("%1 line %2:\n  stored: %3\n  now:    %4")
                              .arg(expectedPath)
                              .arg(i + 1)
                              .arg(expected.value(i), actual.value(i));
            return false;
        }
    return true;
}

// The picture of the form shown at the size, once its window is exposed;
// an empty text, which matches no stored picture, when it is not.
inline QString ofShown(QWidget *form, QSize const &size)
{
    form->resize(size);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return QString();
    return of(form);
}

// Whether the form as it stands gives the stored picture (see matches()).
inline bool asStored(QWidget *form, QString const &expectedPath, QString *difference)
{
    return matches(of(form), expectedPath, difference);
}

// Whether the form shown at the size gives the stored picture (see
// matches()).
inline bool shownAsStored(QWidget *form, QSize const &size, QString const &expectedPath,
                          QString *difference)
{
    return matches(ofShown(form, size), expectedPath, difference);
}

// Whether the form as it stands gives the stored picture `<stem>.picture`
// and then, with every widget under it shown (showEverything()), the
// stored `<stem>-everything.picture`: the places of the parts a form hides
// at first are compared too.
inline bool wholeAsStored(QWidget *form, QString const &stem, QString *difference)
{
    if (!asStored(form, stem + QLatin1String(".picture"), difference))
        return false;
    showEverything(form);
    return asStored(form, stem + QLatin1String("-everything.picture"), difference);
}

// The same for the form shown at the size, once its window is exposed,
// with the stored pictures in `folder` named after the test's data row
// (`<row>.picture`, `<row>-everything.picture`).
inline bool shownWholeAsStored(QWidget *form, QSize const &size, QString const &folder,
                               QString *difference)
{
    QString const stem = folder + QLatin1Char('/') + QLatin1String(QTest::currentDataTag());
    form->resize(size);
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) {
        *difference = QStringLiteral("the form's window was never shown");
        return false;
    }
    return wholeAsStored(form, stem, difference);
}

} // namespace FormPicture

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::FormPicture::FormMaker)
