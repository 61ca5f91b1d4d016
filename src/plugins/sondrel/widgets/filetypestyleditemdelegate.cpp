/*
 * Tells category rows from file rows by the number under Qt::UserRole and paints and sizes them
 * accordingly. A category row gets a gradient band with the base class's content on top; a file
 * row is filled with the palette's highlight or base colour. The first file row painted in the
 * process fixes the shared badge width, and paint then makes this delegate's badge pixmap for a
 * selection state when it has none yet.
 */
#include "filetypestyleditemdelegate.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <atomic>
#include <mutex>

namespace Sondrel {

namespace {

std::atomic<int> sharedBadgeWidth { 0 };
std::once_flag badgeWidthOnce;

int registerFileCategory()
{
    return qRegisterMetaType<FileCategory>("FileCategory");
}

int const fileCategoryType = registerFileCategory();

int categoryOf(QModelIndex const &index)
{
    // The value may be a FileCategory or anything that converts to an integer. A missing or
    // non-numeric value gives 0, so the row counts as a file row.
    QVariant const value = index.data(Qt::UserRole);
    if (value.userType() == fileCategoryType)
        return int(value.value<FileCategory>());
    bool ok = false;
    int const number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

FileTypeStyledItemDelegate::FileTypeStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

FileTypeStyledItemDelegate::~FileTypeStyledItemDelegate()
{
    delete normalBadge;
    delete selectedBadge;
}

int FileTypeStyledItemDelegate::badgeWidth()
{
    return sharedBadgeWidth.load();
}

void FileTypeStyledItemDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                       QModelIndex const &index) const
{
    QStyleOptionViewItem copy = option;
    QRect const rect = option.rect;
    if (categoryOf(index) != 0) {
        QColor const window = option.palette.color(QPalette::Current, QPalette::Window);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0.0, window.lighter(106));
        gradient.setColorAt(1.0, window.darker(106));
        painter->fillRect(rect, gradient);
        painter->setPen(window.darker(130));
        // A band at the very top of the view needs no line to part it from a row above.
        if (rect.top() != 0)
            painter->drawLine(rect.topRight(), rect.topLeft());
        painter->drawLine(rect.bottomRight(), rect.bottomLeft());
        // Forced on so that a disabled category's content is not drawn greyed.
        copy.state |= QStyle::State_Enabled;
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }
    QStyleOptionViewItem file = option;
    initStyleOption(&file, index);
    painter->save();
    // Only the first file row's font counts: if "8888" is 28 pixels wide there, the width is 46
    // for every delegate from then on.
    std::call_once(badgeWidthOnce, [&file]() {
        sharedBadgeWidth = QFontMetrics(file.font).horizontalAdvance(QStringLiteral("8888")) + 18;
    });
    bool const selected = file.state & QStyle::State_Selected;
    QColor const colour
        = option.palette.color(QPalette::Current, selected ? QPalette::Highlight : QPalette::Base);
    painter->setBrush(colour);
    if (!(selected ? selectedBadge : normalBadge))
        generateGradientPixmap(badgeWidth(), rect.height(), colour, selected);
    painter->setPen(Qt::NoPen);
    painter->drawRect(rect);
    painter->restore();
}

void FileTypeStyledItemDelegate::generateGradientPixmap(int width, int height, QColor color,
                                                        bool selected) const
{
    // The same colour with zero alpha, so the fade changes only the opacity.
    QColor transparent = color;
    transparent.setAlpha(0);
    auto *pixmap = new QPixmap(width + 1, height);
    pixmap->fill(transparent);
    {
        // The inner scope ends this painter before the pixmap is stored.
        QPainter painter(pixmap);
        painter.setPen(Qt::NoPen);
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, transparent);
        gradient.setColorAt(0.4, color);
        painter.setBrush(gradient);
        painter.drawRect(0, 0, width, height - 1);
    }
    // The delegate owns both pixmaps; replacing one invalidates a pointer got earlier from
    // badge().
    QPixmap *&slot = selected ? selectedBadge : normalBadge;
    delete slot;
    slot = pixmap;
}

QSize FileTypeStyledItemDelegate::sizeHint(QStyleOptionViewItem const &option,
                                           QModelIndex const &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QModelIndex const parent = index.parent();
    if (parent.isValid()) {
        // A file under category 2 gets room for two lines: a font height of 16 gives at least 16 *
        // 2 + 10 = 42.
        if (categoryOf(parent) == 2) {
            size.setHeight(qMax(size.height(), QFontMetrics(option.font).height() * 2 + 10));
            size.setWidth(qMax(size.width(), 0));
        }
        return size;
    }
    size.setWidth(qMax(size.width(), 0));
    size.setHeight(qMax(size.height(), 24));
    return size;
}

} // namespace Sondrel
