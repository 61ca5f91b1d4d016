/*
 * Draws the box through the style, adds an arrow and toggles folding on a left click at that
 * arrow. The press is remembered and kept from QGroupBox; a release at exactly the same point
 * flips the state through setCollapse(), which hides or shows the child widgets.
 */
#include "groupbox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

GroupBox::GroupBox(QWidget *parent)
    : QGroupBox(parent)
{ }

GroupBox::GroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{ }

QRect GroupBox::foldButtonRect() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // QRect corners are inclusive, so this is 16 by 16: with right at 199 it spans x 174 to 189,
    // where paintEvent() right-aligns a 16-pixel arrow.
    return QRect(QPoint(option.rect.right() - 25, option.rect.top()),
                 QPoint(option.rect.right() - 10, option.rect.top() + 15));
}

void GroupBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && foldButtonRect().contains(event->pos())) {
        m_pressPosition = event->pos();
        return;
    }
    QGroupBox::mousePressEvent(event);
}

void GroupBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressPosition == event->pos())
        setCollapse(!isCollapsed());
}

void GroupBox::setCollapse(bool collapse)
{
    m_collapsed = collapse;
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setHidden(collapse);
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);

    const QPixmap arrow(m_collapsed ? QStringLiteral(":/images/images/navigate_down2_16x16.png")
                                    : QStringLiteral(":/images/images/navigate_up2_16x16.png"));
    // Without the image the box is still drawn, only without its arrow.
    if (arrow.isNull())
        return;
    const QRect area = option.rect.adjusted(0, 0, -10, 0);
    painter.drawItemPixmap(area, Qt::AlignTop | Qt::AlignRight, arrow);
}
