#pragma once

// Whether what a program shows can be reached on a small screen (a
// 1366 x 768 laptop): every visible window and dialog lies inside the
// screen, none asks for more room than the screen has, and every visible
// button lies inside its window, or inside a scroll area that does and
// brings it into view. And whether a text a user reads is there whole: a
// label cut to its width says the whole text in its tool tip, and a number
// box is wide enough for each end of its range.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

namespace TestSupport {

// The screen the fit is judged on.
inline QSize smallScreen()
{
    return QSize(1366, 768);
}

// Whether the test runs on that screen (an X server of that size); the
// offscreen platform's screen is smaller.
inline bool onSmallScreen()
{
    QScreen const *screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().size() == smallScreen();
}

inline QString describe(QWidget const *widget)
{
    QString text;
    if (auto const *button = qobject_cast<QAbstractButton const *>(widget))
        text = button->text();
    else if (auto const *label = qobject_cast<QLabel const *>(widget))
        text = label->text();
    QString const name = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.left(60));
}

inline QString rectText(QRect const &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The scroll area of a window that brings a widget of it into view: the
// innermost one holding it, unless that one holds the window's whole
// content (then the window scrolls as a whole, which is no place for a
// button). Null when none does.
inline QAbstractScrollArea const *scrollingArea(QWidget const *widget, QWidget const *window)
{
    for (QWidget const *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        auto const *scroll = qobject_cast<QAbstractScrollArea const *>(up);
        if (!scroll || !scroll->viewport()->isAncestorOf(widget))
            continue;
        if (scroll->parentWidget() == window || scroll->property("wholeWindow").toBool())
            return nullptr;
        return scroll;
    }
    return nullptr;
}

inline QRect rectIn(QWidget const *widget, QWidget const *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// What of the visible windows does not fit `screen`, one line each; empty
// when all does. Windows named in `ignored` (their class) are left out.
inline QStringList offScreen(QRect const &screen, QStringList const &ignored = {})
{
    QStringList faults;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip
            || ignored.contains(QString::fromLatin1(window->metaObject()->className())))
            continue;
        QString const title = window->windowTitle().isEmpty()
            ? QString::fromLatin1(window->metaObject()->className())
            : window->windowTitle();
        if (!screen.contains(window->frameGeometry()))
            faults << QStringLiteral("%1 lies at %2, off the screen %3")
                          .arg(title, rectText(window->frameGeometry()), rectText(screen));
        QSize const least = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (least.width() > screen.width() || least.height() > screen.height())
            faults << QStringLiteral("%1 needs %2x%3, more than the screen")
                          .arg(title)
                          .arg(least.width())
                          .arg(least.height());
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(window) || button->window() != window
                || qobject_cast<QMenu *>(button->parentWidget()))
                continue;
            // A button in a scroll area is in reach when the area's view
            // lies inside the window, is high enough to show it and holds
            // it across: scrolling up and down brings it into view, a
            // window whose buttons lie off to the side is cut. An area
            // that shows its scroll bar across (a view in a window too
            // narrow for it) brings it in from the side too.
            QAbstractScrollArea const *scroll = scrollingArea(button, window);
            QRect const place = rectIn(button, window);
            bool reachable = window->rect().contains(place);
            if (scroll) {
                QRect const view = rectIn(scroll->viewport(), window);
                bool const across = scroll->horizontalScrollBar()->isVisible()
                    || (place.left() >= view.left() && place.right() <= view.right());
                reachable = window->rect().contains(view)
                    && view.height() >= qMin(button->height(), 24) && across;
            }
            if (!reachable)
                faults << QStringLiteral("%1: %2 at %3 lies outside the window %4")
                              .arg(title, describe(button), rectText(place),
                                   rectText(window->rect()));
        }
    }
    return faults;
}

// The widest line of a label's text as the label shows it.
inline int textWidth(QLabel const *label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setHtml(text);
        document.setDocumentMargin(0);
        return int(document.idealWidth());
    }
    int widest = 0;
    for (QString const &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The visible labels under `root` whose text is cut by their width and
// whose tool tip does not hold it whole, and the check boxes and radio
// buttons cut by theirs, one line each.
inline QStringList cutLabels(QWidget *root)
{
    QStringList faults;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // A dialog's labels are its own window's (judged with it), though
        // the dialog is a child of the window that opened it.
        if (label->window() != root->window())
            continue;
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty()
            || !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        int const room = label->contentsRect().width() - 2 * label->margin()
            - 2 * label->indent() * (label->indent() > 0);
        if (textWidth(label) <= room + 1)
            continue;
        // A cut label holds its whole text in its tool tip.
        QString whole = label->text();
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(whole)) {
            QTextDocument document;
            document.setHtml(whole);
            whole = document.toPlainText();
        }
        if (label->toolTip().contains(whole.trimmed()))
            continue;
        faults << QStringLiteral("%1 is cut to %2 of %3 pixels without its whole text")
                      .arg(describe(label))
                      .arg(room)
                      .arg(textWidth(label));
    }
    // A check box or a radio button narrower than its text and mark need
    // shows its text cut ("Enable Data Loggi").
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->window() != root->window() || !button->isVisibleTo(root)
            || button->text().isEmpty()
            || (!qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)))
            continue;
        // Blanks after the text ("Show full screen on ") show nothing.
        QString shown = button->text();
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        int const needed = button->minimumSizeHint().width()
            - (button->fontMetrics().horizontalAdvance(button->text())
               - button->fontMetrics().horizontalAdvance(shown));
        if (button->width() < needed)
            faults << QStringLiteral("%1 is cut to %2 of %3 pixels")
                          .arg(describe(button))
                          .arg(button->width())
                          .arg(needed);
    }
    return faults;
}

namespace Internal {
// A number box's own writing of a value (its textFromValue(), which a box
// may override), reached through the boxes' classes: the text it shows.
struct WholeBoxText : QSpinBox
{
    using QSpinBox::textFromValue;
};
struct DecimalBoxText : QDoubleSpinBox
{
    using QDoubleSpinBox::textFromValue;
};
} // namespace Internal

// The texts a number box shows at the ends of the range its rule takes,
// with its prefix and suffix, and its special text at its minimum; empty
// for any other widget.
inline QStringList numberBoxEndTexts(QAbstractSpinBox const *box)
{
    QStringList texts;
    if (auto const *whole = qobject_cast<QSpinBox const *>(box)) {
        QString (QSpinBox::*write)(int) const = &Internal::WholeBoxText::textFromValue;
        for (int const value : { whole->minimum(), whole->maximum() })
            texts << whole->prefix() + (whole->*write)(value) + whole->suffix();
    } else if (auto const *decimal = qobject_cast<QDoubleSpinBox const *>(box)) {
        QString (QDoubleSpinBox::*write)(double) const = &Internal::DecimalBoxText::textFromValue;
        for (double const value : { decimal->minimum(), decimal->maximum() })
            texts << decimal->prefix() + (decimal->*write)(value) + decimal->suffix();
    }
    if (!texts.isEmpty() && !box->specialValueText().isEmpty())
        texts << box->specialValueText();
    return texts;
}

// Whether a number box is wide enough to show each end of its range
// whole: the text's width in the box's font within its editor's content
// rectangle (less the editor's margins of 2 pixels a side and its text
// margins). One line for a box too narrow, empty otherwise.
inline QString narrowNumberBox(QAbstractSpinBox const *box)
{
    QLineEdit const *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return QString();
    QMargins const margins = edit->textMargins();
    int const room = edit->contentsRect().width() - 2 * 2 - margins.left() - margins.right();
    QFontMetrics const metrics(edit->font());
    for (QString const &text : numberBoxEndTexts(box)) {
        int const needed = metrics.horizontalAdvance(text.trimmed());
        if (needed > room)
            return QStringLiteral("%1 shows \"%2\" in %3 pixels: it needs %4")
                .arg(describe(box), text)
                .arg(room)
                .arg(needed);
    }
    return QString();
}

// The cells of the visible item views under `root` whose text is cut by
// their cell and whose tool tip does not hold it whole, one line each (the
// first few of a view). Views that paint their rows themselves are judged
// where they are tested.
inline QStringList cutCells(QWidget *root)
{
    QStringList faults;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel const *model = view->model();
        if (!model || view->window() != root->window() || !view->isVisibleTo(root)
            || qobject_cast<QHeaderView *>(view))
            continue;
        auto const *table = qobject_cast<QTableView const *>(view);
        bool const wraps = table && table->wordWrap();
        QRect const shown = view->viewport()->rect();
        int found = 0;
        for (int row = 0; row < qMin(model->rowCount(), 200) && found < 3; ++row) {
            for (int column = 0; column < qMin(model->columnCount(), 60); ++column) {
                QModelIndex const index = model->index(row, column);
                QRect const cell = view->visualRect(index);
                QString const text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || cell.isEmpty() || !shown.intersects(cell)
                    || (table && (table->isRowHidden(row) || table->isColumnHidden(column))))
                    continue;
                QFont font = view->font();
                QVariant const asked = index.data(Qt::FontRole);
                if (asked.canConvert<QFont>())
                    font = asked.value<QFont>();
                QFontMetrics const metrics(font);
                int room = cell.width()
                    - 2
                        * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view)
                           + 1);
                if (!index.data(Qt::DecorationRole).isNull())
                    room -= view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
                QRect const needed = metrics.boundingRect(QRect(0, 0, qMax(room, 1), 100000),
                                                          wraps ? Qt::TextWordWrap : 0, text);
                if (needed.width() <= room && (!wraps || needed.height() <= cell.height()))
                    continue;
                if (index.data(Qt::ToolTipRole).toString().contains(text.trimmed()))
                    continue;
                faults << QStringLiteral(
                              "%1: the cell \"%2\" is cut to %3 pixels without its whole text")
                              .arg(describe(view), text.left(60))
                              .arg(room);
                ++found;
            }
        }
    }
    return faults;
}

// Everything shown now judged on the screen the program runs on: the
// windows that do not fit and the labels cut without their text, each
// fault led by `where`.
inline QStringList screenFaults(QString const &where)
{
    // Laid out as shown: the layouts' requests wait in the queue.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStringList faults;
    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A window the program moves back onto the screen (one that grew) is
    // moved by the window manager, when one runs, a moment later: what
    // stays off the screen is the fault.
    (void)QTest::qWaitFor([&screen] { return offScreen(screen).isEmpty(); }, 10000);
    // A dialog that grew as it was shown gets its new size from the window
    // manager a moment later, when one runs: one that stays smaller than
    // its layout asks is judged below (its cut texts).
    (void)QTest::qWaitFor(
        [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || !qobject_cast<QDialog *>(top) || !top->layout())
                    continue;
                QSize const least = top->minimumSizeHint();
                if (top->width() < least.width() || top->height() < least.height())
                    return false;
            }
            return true;
        },
        5000);
    for (QString const &fault : offScreen(screen))
        faults << where + QStringLiteral(": ") + fault;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() == Qt::ToolTip)
            continue;
        QStringList const cut = cutLabels(top) + cutCells(top);
        for (QString const &fault : cut)
            faults << where + QStringLiteral(": ") + fault;
        // What the window had when its texts were cut: a window smaller
        // than its layout asks was sized by someone else.
        if (!cut.isEmpty())
            faults << where
                    + QStringLiteral(": (%1 is %2 x %3; its layout asks at least %4 x %5)")
                          .arg(describe(top))
                          .arg(top->width())
                          .arg(top->height())
                          .arg(top->minimumSizeHint().width())
                          .arg(top->minimumSizeHint().height());
    }
    return faults;
}

// The whole screen as a user sees it now (under a window manager, with the
// frames it draws), saved as <folder>/<name>.png, the name made a file
// name (its blanks and signs dashes); the file's path, empty when it could
// not be saved. The walks keep one for each state they judge, to be looked
// at.
inline QString saveScreen(QString const &folder, QString const &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !QDir().mkpath(folder))
        return QString();
    QString file = name.toLower();
    file.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    QString const path = QDir(folder).filePath(file.left(120) + QStringLiteral(".png"));
    return screen->grabWindow(0).save(path) ? path : QString();
}

// True when there are no faults; else each is logged (a test's failure
// message holds only the first few hundred characters).
inline bool noFaults(QStringList const &faults)
{
    for (QString const &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults.isEmpty();
}

} // namespace TestSupport
