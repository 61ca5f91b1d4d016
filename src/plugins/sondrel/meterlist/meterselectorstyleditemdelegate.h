#pragma once

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVector>

class QTimer;

namespace Sondrel {

// Two lines per meter beside its connection icon; the icon of a busy meter
// turns while any meter is busy.
class MeterSelectorStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MeterSelectorStyledItemDelegate(QObject *parent = nullptr);

    void setShowIcon(bool show);
    // Counts busy meters; the animation runs while the count is positive.
    void setBusy(bool busy);
    bool isAnimating() const;
    int busyCount() const;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
    // Where the icons of the row of `rowRect` are drawn: the place of each
    // of them, which differ in size, so that a change from one to another
    // paints over both.
    QRect iconRect(QRect const &rowRect) const;
    // The next rows painted need their icons alone: the animation's frame
    // changed and nothing else did.
    void setIconsOnly(bool iconsOnly);

public slots:
    void update();

signals:
    void repaintRequest();

private:
    // The pixels the style painted under a row's icon, the same while the
    // row keeps its state, size and place: an animation frame paints the
    // icon over them instead of asking the style sheet for the row again.
    struct Background
    {
        QPaintDevice const *device = nullptr;
        QRect deviceRect;
        QStyle::State state;
        QStyleOptionViewItem::ViewItemFeatures features;
        QSize size;
        qint64 palette = 0;
        QWidget const *widget = nullptr;
        QStyle const *style = nullptr;
        QString styleSheet;
        QImage pixels;
    };
    Background backgroundKey(QStyleOptionViewItem const &option, QPainter const *painter,
                             QRect const &icon) const;
    Background const *keptBackground(Background const &key) const;
    void keepBackground(Background key, QPainter *painter, QRect const &icon) const;

    // The icons at the size the rows ask for: disconnected, connected, then
    // the busy icon's frames.
    void makeIcons(QSize const &decorationSize) const;

    mutable QVector<Background> m_backgrounds;
    bool m_showIcon = true;
    bool m_iconsOnly = false;
    int m_busyCount = 0;
    // The icons as the last row painted asked for them, and the place they
    // take together within a row.
    mutable QSize m_decorationSize;
    mutable qreal m_pixelRatio = 0;
    mutable QPixmap m_icons[6];
    mutable QSize m_iconSizes[6];
    mutable QRect m_iconBox { 13, 17, 22, 22 };
    QTimer *m_timer;
    // The busy icon's frame, 0 to 3.
    int m_frame = 0;
};

} // namespace Sondrel
