#include "meterselectorstyleditemdelegate.h"

#include "meterlistroles.h"

#include <utils/style/rizuvivastylehelper.h>

#include <QApplication>
#include <QIcon>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTimer>

namespace Sondrel {

MeterSelectorStyledItemDelegate::MeterSelectorStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_timer(new QTimer(this))
{
    // A spinner: the next of four frames every eighth of a second, each
    // tick a new frame.
    m_timer->setInterval(125);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 4;
        update();
    });
}

void MeterSelectorStyledItemDelegate::setShowIcon(bool show)
{
    m_showIcon = show;
}

void MeterSelectorStyledItemDelegate::setBusy(bool busy)
{
    m_busyCount += busy ? 1 : -1;
    if (m_busyCount <= 0) {
        m_busyCount = 0;
        m_timer->stop();
    } else if (!m_timer->isActive()) {
        m_timer->start();
    }
}

bool MeterSelectorStyledItemDelegate::isAnimating() const
{
    return m_timer->isActive();
}

int MeterSelectorStyledItemDelegate::busyCount() const
{
    return m_busyCount;
}

void MeterSelectorStyledItemDelegate::update()
{
    emit repaintRequest();
}

namespace {

// Where an icon of that size lies within its row.
QPoint iconOffset(QSize const &size)
{
    return QPoint(size.width() / 2 + 2, size.height() / 2 + 6);
}

} // namespace

QRect MeterSelectorStyledItemDelegate::iconRect(QRect const &rowRect) const
{
    return m_iconBox.translated(rowRect.topLeft());
}

// The busy icon's frames are no larger than 22 pixels, the other two as
// large as the rows ask for: each lies at a place of its own size.
void MeterSelectorStyledItemDelegate::makeIcons(QSize const &decorationSize) const
{
    qreal const ratio = qApp->devicePixelRatio();
    // A row painted without a size asked (not by a view) keeps the last.
    if (decorationSize.isEmpty() || (decorationSize == m_decorationSize && ratio == m_pixelRatio))
        return;
    static QIcon const icons[6]
        = { QIcon(QStringLiteral(":/colorimeter/icons/Disconnected")),
            QIcon(QStringLiteral(":/colorimeter/icons/Connected")),
            QIcon(QStringLiteral(":/colorimeter/icons/images/bullet_green_busy_0_22x22.png")),
            QIcon(QStringLiteral(":/colorimeter/icons/images/bullet_green_busy_1_22x22.png")),
            QIcon(QStringLiteral(":/colorimeter/icons/images/bullet_green_busy_2_22x22.png")),
            QIcon(QStringLiteral(":/colorimeter/icons/images/bullet_green_busy_3_22x22.png")) };
    QRect box;
    for (int i = 0; i < 6; ++i) {
        QSize const size = icons[i].actualSize(decorationSize);
        m_icons[i] = icons[i].pixmap(size);
        m_iconSizes[i] = size;
        box |= QRect(iconOffset(size), size);
    }
    m_iconBox = box;
    m_decorationSize = decorationSize;
    m_pixelRatio = ratio;
}

void MeterSelectorStyledItemDelegate::setIconsOnly(bool iconsOnly)
{
    m_iconsOnly = iconsOnly;
}

void MeterSelectorStyledItemDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                            QModelIndex const &index) const
{
    // The rows carry no display text: this paints the background only. An
    // animation frame paints within the icon alone, over the pixels the
    // style painted there for a row in the same state at the same place.
    makeIcons(option.decorationSize);
    QRect const icon = iconRect(option.rect);
    Background key = backgroundKey(option, painter, icon);
    Background const *kept = m_iconsOnly ? keptBackground(key) : nullptr;
    if (kept) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(icon.topLeft(), kept->pixels);
        painter->restore();
    } else {
        QStyledItemDelegate::paint(painter, option, index);
        keepBackground(std::move(key), painter, icon);
    }

    if (m_showIcon) {
        int const state = index.data(MeterListStateRole).toInt();
        int const shown = state == 0 || state == 1 ? state : state == 2 ? 2 + m_frame : -1;
        if (shown >= 0 && !m_icons[shown].isNull())
            painter->drawPixmap(option.rect.topLeft() + iconOffset(m_iconSizes[shown]),
                                m_icons[shown]);
    }
    // An animation frame: the row's texts and arrow are there already.
    if (m_iconsOnly)
        return;

    // The texts end before the arrow, shortened with an ellipsis where the
    // sidebar is narrower than they are (the row's tool tip holds them
    // whole); on a selected row both are in the highlighted text's colour,
    // a grey address being unreadable on the highlight.
    bool const selected = option.state & QStyle::State_Selected;
    int const left = option.rect.left() + 43;
    int const room = qMax(0, option.rect.right() - 18 - left);
    QFont bold = option.font;
    bold.setWeight(75);
    QFontMetrics const boldMetrics(bold);
    painter->save();
    painter->setFont(bold);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(left, option.rect.top() + boldMetrics.ascent() + 2,
                      boldMetrics.elidedText(QStringLiteral("%1. %2")
                                                 .arg(index.row() + 1)
                                                 .arg(index.data(MeterListNameRole).toString()),
                                             Qt::ElideRight, room));
    QFont lighter = option.font;
    lighter.setWeight(qMax(0, option.font.weight() - 2));
    QFontMetrics const lighterMetrics(lighter);
    painter->setFont(lighter);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : QColor(128, 128, 128));
    painter->drawText(
        left, option.rect.top() + lighterMetrics.ascent() + lighterMetrics.height() + 6,
        lighterMetrics.elidedText(index.data(MeterListConnectionRole).toString().trimmed(),
                                  Qt::ElideRight, room));
    painter->restore();

    QStyleOption arrow;
    arrow.rect = QRect(QPoint(option.rect.right() - 15, option.rect.top()),
                       QPoint(option.rect.right() - 8, option.rect.bottom()));
    arrow.palette = option.palette;
    if (option.state & QStyle::State_Selected)
        arrow.state |= QStyle::State_Enabled;
    else
        arrow.state &= ~QStyle::State_Enabled;
    Utils::RizuvivaStyleHelper::drawArrow(QStyle::PE_IndicatorArrowRight, painter, &arrow);
}

MeterSelectorStyledItemDelegate::Background
MeterSelectorStyledItemDelegate::backgroundKey(QStyleOptionViewItem const &option,
                                               QPainter const *painter, QRect const &icon) const
{
    Background key;
    QTransform const toDevice = painter->deviceTransform();
    // Only a painter that moves whole pixels puts the icon on whole pixels
    // of its device.
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != qRound(toDevice.dx())
        || toDevice.dy() != qRound(toDevice.dy()))
        return key;
    key.device = painter->device();
    key.deviceRect = toDevice.mapRect(icon);
    key.state = option.state;
    key.features = option.features;
    key.size = option.rect.size();
    key.palette = option.palette.cacheKey();
    key.widget = option.widget;
    key.style = option.widget ? option.widget->style() : QApplication::style();
    key.styleSheet = (option.widget ? option.widget->styleSheet() : QString()) + QLatin1Char('\n')
        + qApp->styleSheet();
    return key;
}

MeterSelectorStyledItemDelegate::Background const *
MeterSelectorStyledItemDelegate::keptBackground(Background const &key) const
{
    if (!key.device)
        return nullptr;
    for (Background const &kept : qAsConst(m_backgrounds))
        if (kept.device == key.device && kept.deviceRect == key.deviceRect
            && kept.state == key.state && kept.features == key.features && kept.size == key.size
            && kept.palette == key.palette && kept.widget == key.widget && kept.style == key.style
            && kept.styleSheet == key.styleSheet)
            return &kept;
    return nullptr;
}

// What the style painted under the icon is read back from the image the
// painter paints on (the window's backing store on the screen): the very
// pixels, which a copy painted elsewhere is not (a gradient's steps fall
// by the place it is painted at).
void MeterSelectorStyledItemDelegate::keepBackground(Background key, QPainter *painter,
                                                     QRect const &icon) const
{
    if (!key.device || !painter->paintEngine())
        return;
    QPaintDevice *target = painter->paintEngine()->paintDevice();
    if (!target || target->devType() != QInternal::Image)
        return;
    auto const *image = static_cast<QImage const *>(target);
    if (image->devicePixelRatio() != 1.0 || !image->rect().contains(key.deviceRect))
        return;
    // Pixels outside what this paint covers may be older ones.
    if (painter->hasClipping() && !(QRegion(icon) - painter->clipRegion()).isEmpty())
        return;
    for (int i = m_backgrounds.size() - 1; i >= 0; --i)
        if (m_backgrounds.at(i).device == key.device
            && m_backgrounds.at(i).deviceRect == key.deviceRect)
            m_backgrounds.removeAt(i);
    // A few places and states; more means the view changed, and they start
    // again.
    if (m_backgrounds.size() >= 32)
        m_backgrounds.clear();
    key.pixels = image->copy(key.deviceRect);
    m_backgrounds.append(std::move(key));
}

QSize MeterSelectorStyledItemDelegate::sizeHint(QStyleOptionViewItem const &option,
                                                QModelIndex const &) const
{
    return QSize(option.rect.width(), qMax(2 * option.fontMetrics.lineSpacing(), 32) + 10);
}

} // namespace Sondrel
