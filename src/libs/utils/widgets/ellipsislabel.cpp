/*
 * Leaves QLabel's text whole and shortens it only while painting. Both painting and resizing bring
 * the tool tip in line, and m_ownToolTip records that the tip was set here, which allows replacing
 * or clearing it later.
 */
#include "ellipsislabel.h"

#include <QPainter>
#include <QStyle>

namespace Utils {

EllipsisLabel::EllipsisLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text keeps markup in a name from being interpreted, so the string measured is the
    // string drawn.
    setTextFormat(Qt::PlainText);
}

EllipsisLabel::EllipsisLabel(QString const &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QSize EllipsisLabel::minimumSizeHint() const
{
    QSize const hint = QLabel::minimumSizeHint();
    QMargins const margins = contentsMargins();
    int const least = fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * margin() + margins.left()
        + margins.right();
    // The smaller of the two wins: with a text hint of 200 and an ellipsis needing 12 it is 12,
    // while a text needing 8 keeps 8.
    return QSize(qMin(hint.width(), least), hint.height());
}

QString EllipsisLabel::shownText() const
{
    int const room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

bool EllipsisLabel::isElided() const
{
    return !text().isEmpty() && shownText() != text();
}

void EllipsisLabel::updateToolTip()
{
    bool const elided = isElided();
    if (elided && (toolTip().isEmpty() || m_ownToolTip)) {
        if (toolTip() != text())
            setToolTip(text());
        m_ownToolTip = true;
    } else if (!elided && m_ownToolTip) {
        setToolTip(QString());
        m_ownToolTip = false;
    }
}

void EllipsisLabel::paintEvent(QPaintEvent *event)
{
    // The text set since the last painting is judged here: QLabel's
    // setText() is no virtual to follow.
    updateToolTip();
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    // QFrame's painting draws the frame without the whole text that QLabel would add.
    QFrame::paintEvent(event);
    QPainter painter(this);
    QRect const area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void EllipsisLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

} // namespace Utils
