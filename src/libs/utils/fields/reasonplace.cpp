#include "reasonplace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <QWizard>
#include <QWizardPage>

#include <algorithm>
#include <cstdlib>

namespace Utils {
namespace Internal {

namespace {

bool placeIsInput(QWidget const *widget)
{
    return qobject_cast<QAbstractButton const *>(widget) || qobject_cast<QLineEdit const *>(widget)
        || qobject_cast<QAbstractSpinBox const *>(widget) || qobject_cast<QComboBox const *>(widget)
        || qobject_cast<QAbstractSlider const *>(widget)
        || qobject_cast<QAbstractItemView const *>(widget)
        || qobject_cast<QTextEdit const *>(widget) || qobject_cast<QPlainTextEdit const *>(widget)
        || qobject_cast<QTabBar const *>(widget) || qobject_cast<QMenuBar const *>(widget);
}

bool placeHolds(QLayoutItem *item, QWidget const *field)
{
    if (!item)
        return false;
    if (QWidget const *widget = item->widget())
        return widget == field || widget->isAncestorOf(field);
    if (QLayout *layout = item->layout()) {
        for (int index = 0; index < layout->count(); ++index)
            if (placeHolds(layout->itemAt(index), field))
                return true;
    }
    return false;
}

// The label of the form row that holds the field, in any form layout of
// the layouts under this one.
QLabel *placeRowLabel(QLayout *layout, QWidget const *field)
{
    // A main window's own layout holds its areas, not rows (and answers no
    // count of items).
    if (!layout || layout->inherits("QMainWindowLayout"))
        return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            if (!placeHolds(form->itemAt(row, QFormLayout::FieldRole), field))
                continue;
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            return label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
        }
    }
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (item && item->layout() && placeHolds(item, field))
            return placeRowLabel(item->layout(), field);
    }
    return nullptr;
}

// The vertical box among the layouts under this one that holds the
// widget as an item of its own, and the item's index; null when none does.
QBoxLayout *placeColumnOf(QLayout *layout, QWidget const *widget, int *index)
{
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    bool const column = box
        && (box->direction() == QBoxLayout::TopToBottom
            || box->direction() == QBoxLayout::BottomToTop);
    for (int at = 0; at < layout->count(); ++at) {
        QLayoutItem *item = layout->itemAt(at);
        if (!item)
            continue;
        if (item->widget() == widget) {
            *index = at;
            return column ? box : nullptr;
        }
        if (QBoxLayout *inner = placeColumnOf(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

} // namespace

void ReasonPlace::keepRoom(QWidget *field)
{
    QWidget *form = nullptr;
    for (QWidget *up = field->parentWidget(); up && !form; up = up->parentWidget()) {
        bool const dialog = qobject_cast<QDialog *>(up) && !qobject_cast<QWizard *>(up);
        if (qobject_cast<QWizardPage *>(up)
            || (up->isWindow() && (dialog || up->windowType() == Qt::Popup)))
            form = up;
        else if (up->isWindow())
            break;
    }
    if (form)
        keepRoomIn(form);
}

void ReasonPlace::keepRoomIn(QWidget *form)
{
    QLayout *layout = form->layout();
    if (!layout || form->isVisible() || form->property("typedFieldRoom").toBool())
        return;
    form->setProperty("typedFieldRoom", true);
    auto *room = new QSpacerItem(0, roomHeight(form), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Just above the form's buttons, in the column that holds them.
    int index = 0;
    QDialogButtonBox *buttons = form->findChild<QDialogButtonBox *>();
    QBoxLayout *column = buttons && buttons->parentWidget()
        ? placeColumnOf(buttons->parentWidget()->layout(), buttons, &index)
        : nullptr;
    if (column)
        column->insertItem(index, room);
    else if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addItem(room);
    else if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    else if (auto *rows = qobject_cast<QFormLayout *>(layout))
        rows->addItem(room);
    else
        delete room;
}

int ReasonPlace::roomHeight(QWidget const *form)
{
    return 3 * form->fontMetrics().lineSpacing() + 8;
}

ReasonPlace::ReasonPlace(QWidget *host, QWidget *field, QLabel *line)
    : m_host(host)
    , m_field(field)
    , m_line(line)
{ }

QRect ReasonPlace::shownArea(QWidget const *widget)
{
    QWidget const *window = widget->window();
    QRect area(widget->mapTo(window, QPoint()), widget->size());
    for (QWidget const *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        area &= QRect(up->mapTo(window, QPoint()), up->size());
    return area;
}

namespace {

// The shown inputs and reasons under the widget, in its own window: a
// hidden widget's or another window's children are not looked at (a page
// of a stack or a mode not shown holds hundreds of widgets, and this runs
// at every key typed into a field).
void collectInputs(QWidget const *parent, QWidget const *but, QList<QRect> *inputs,
                   QList<QRect> *reasons)
{
    for (QObject const *child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        auto const *widget = static_cast<QWidget const *>(child);
        if (widget->isWindow() || !widget->isVisible())
            continue;
        if (widget != but) {
            bool const reason = widget->objectName() == QLatin1String("typedFieldReason");
            if (reason || placeIsInput(widget)) {
                QRect const area = ReasonPlace::shownArea(widget);
                if (!area.isEmpty())
                    *(reason && !placeIsInput(widget) ? reasons : inputs) << area;
            }
        }
        collectInputs(widget, but, inputs, reasons);
    }
}

} // namespace

QList<QRect> ReasonPlace::inputsOf(QWidget const *window, QWidget const *but, bool reasons)
{
    QList<QRect> inputs;
    QList<QRect> shownReasons;
    collectInputs(window, but, &inputs, &shownReasons);
    if (reasons)
        inputs << shownReasons;
    return inputs;
}

QString ReasonPlace::fieldName(QWidget const *field)
{
    QLabel const *label = nullptr;
    for (QLabel const *each : field->window()->findChildren<QLabel *>())
        if (each->buddy() == field)
            label = each;
    for (QWidget const *up = field->parentWidget(); up && !label; up = up->parentWidget()) {
        label = placeRowLabel(up->layout(), field);
        if (up->isWindow())
            break;
    }
    QString name = label ? label->text() : field->accessibleName();
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

bool ReasonPlace::find(QString const &reason)
{
    m_fieldArea = shownArea(m_field);
    QString const name = fieldName(m_field);
    QString const named = name.isEmpty() ? reason : QStringLiteral("%1: %2").arg(name, reason);
    // Another field's reason is kept clear too, unless no room is left
    // beside it: then the newest lies over the older (a reason is no input).
    QList<QRect> inputs;
    QList<QRect> reasons;
    collectInputs(m_host, m_line, &inputs, &reasons);
    for (bool const besideReasons : { true, false }) {
        m_inputs = besideReasons ? inputs + reasons : inputs;
        m_line->setText(reason);
        if (besideField())
            return true;
        m_line->setText(named);
        if (inRoomAcross() || inFreeRoom())
            return true;
    }
    // No free room: under the field, whole inside the window.
    m_line->setText(reason);
    int const room = qMax(m_field->width(), m_host->width() - m_margin - m_fieldArea.left());
    int const width = qMin(room, qMax(m_field->width(), naturalWidth()));
    int const height = heightFor(width);
    int const x = qMax(0, qMin(m_fieldArea.left(), m_host->width() - m_margin - width));
    int y = m_fieldArea.bottom() + 1;
    if (y + height > m_host->height())
        y = m_fieldArea.top() - height >= 0 ? m_fieldArea.top() - height
                                            : qMax(0, m_host->height() - height);
    m_place = QRect(x, y, width, height);
    return false;
}

bool ReasonPlace::isFree(QRect const &area) const
{
    QRect const inside = m_host->rect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    if (!inside.contains(area))
        return false;
    return std::none_of(m_inputs.cbegin(), m_inputs.cend(),
                        [&area](QRect const &input) { return input.intersects(area); });
}

int ReasonPlace::heightFor(int width) const
{
    return qMax(m_line->heightForWidth(width), m_line->minimumSizeHint().height());
}

int ReasonPlace::naturalWidth() const
{
    QMargins const padding = m_line->contentsMargins();
    return m_line->fontMetrics().horizontalAdvance(m_line->text()) + padding.left()
        + padding.right() + 2 * m_line->frameWidth() + 4;
}

// Under the field, above it, or to its right, as wide as the text (and no
// narrower than the field below or above it).
bool ReasonPlace::besideField()
{
    int const room = m_host->width() - 2 * m_margin;
    int const natural = naturalWidth();
    int const width = qMin(room, qMax(m_fieldArea.width(), natural));
    int const height = heightFor(width);
    int const x = qBound(m_margin, m_fieldArea.left(), m_host->width() - m_margin - width);
    for (QRect const area : { QRect(x, m_fieldArea.bottom() + 1, width, height),
                              QRect(x, m_fieldArea.top() - height, width, height) }) {
        if (isFree(area)) {
            m_place = area;
            return true;
        }
    }
    int const right = m_fieldArea.right() + 1 + 2 * m_margin;
    int const beside = qMin(natural, m_host->width() - m_margin - right);
    if (beside < qMin(natural, 120))
        return false;
    QRect const area(right, m_fieldArea.top(), beside, heightFor(beside));
    if (!isFree(area))
        return false;
    m_place = area;
    return true;
}

// Where a band of that height may begin, nearest the field first: under
// and above the field and each input of the window, and at its edges.
QList<int> ReasonPlace::rowsNearField(int height) const
{
    QList<int> rows { m_fieldArea.bottom() + 1, m_fieldArea.top() - height, m_margin,
                      m_host->height() - m_margin - height };
    for (QRect const &input : qAsConst(m_inputs))
        rows << input.bottom() + 1 << input.top() - height;
    int const middle = m_fieldArea.center().y();
    std::sort(rows.begin(), rows.end(), [middle, height](int a, int b) {
        return std::abs(a + height / 2 - middle) < std::abs(b + height / 2 - middle);
    });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The band is found by its height alone, not by the reason's: every reason
// the field gives lies there, at its left, one under the other in time
// (they went over the form's heading or under its last check box, as long
// as each was).
bool ReasonPlace::inRoomAcross()
{
    int const band = roomHeight(m_host);
    int const width = qMin(m_host->width() - 2 * m_margin, naturalWidth());
    int const height = heightFor(width);
    if (height > band)
        return false;
    for (int const y : rowsNearField(band)) {
        QRect const across(m_margin, y, m_host->width() - 2 * m_margin, band);
        if (!isFree(across))
            continue;
        m_place = QRect(m_margin, y, width, height);
        return true;
    }
    return false;
}

// The free room nearest the field, row by row from the field outwards: the
// rows begin under and above each input of the window, the columns at the
// window's edge, the field's and each input's right.
bool ReasonPlace::inFreeRoom()
{
    int const line = heightFor(m_host->width() - 2 * m_margin);
    QList<int> const rows = rowsNearField(line);
    QList<int> columns { m_margin, m_fieldArea.left() };
    for (QRect const &input : qAsConst(m_inputs))
        columns << input.right() + 1 + m_margin;
    int const left = m_fieldArea.left();
    std::sort(columns.begin(), columns.end(),
              [left](int a, int b) { return std::abs(a - left) < std::abs(b - left); });
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (int const y : qAsConst(rows)) {
        if (y < m_margin || y + line > m_host->height() - m_margin)
            continue;
        for (int const x : qAsConst(columns))
            if (tryAt(x, y))
                return true;
    }
    return false;
}

// The reason at that corner, as wide as its text or the room to the next
// input on its right allows (not so narrow that it becomes a column).
bool ReasonPlace::tryAt(int x, int y)
{
    int const line = heightFor(m_host->width() - 2 * m_margin);
    int limit = m_host->width() - m_margin;
    for (QRect const &input : qAsConst(m_inputs)) {
        if (input.bottom() < y || input.top() >= y + line)
            continue;
        if (input.left() <= x && input.right() >= x)
            return false;
        if (input.left() > x)
            limit = qMin(limit, input.left());
    }
    int const natural = naturalWidth();
    int const width = qMin(limit - x, natural);
    if (width < qMin(natural, 160))
        return false;
    QRect const area(x, y, width, heightFor(width));
    if (!isFree(area))
        return false;
    m_place = area;
    return true;
}

} // namespace Internal
} // namespace Utils
