/*
 * Paints a text wrapped by QTextLayout, line by line, and decides while painting whether it had to
 * be cut. Setting the text or the mode only schedules a repaint, so isElided(), the tool tip and
 * elisionChanged() follow at the next paint event, not at the call.
 */
#include "elidedtextframe.h"

#include <QPainter>
#include <QTextLayout>

namespace Utils {

ElidedTextFrame::ElidedTextFrame(QWidget *parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedTextFrame::setText(const QString &text)
{
    m_text = text;
    update();
}

void ElidedTextFrame::setTextElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

void ElidedTextFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);

    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineSpacing = metrics.lineSpacing();
    int y = 0;
    bool didElide = false;

    QTextLayout layout(m_text, painter.font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        const int nextLineY = y + lineSpacing;
        // A line is drawn as it is only if another fits below it: with spacing 20 and height 50
        // the line at 0 is, while the one at 20 would need 60 and becomes the last.
        if (height() >= nextLineY + lineSpacing) {
            line.draw(&painter, QPoint(0, y));
            y = nextLineY;
        } else {
            // Taking all the remaining text, not just this line, gives elidedText() something to
            // cut.
            const QString lastLine = m_text.mid(line.textStart());
            const QString elidedLastLine = metrics.elidedText(lastLine, m_elideMode, width());
            painter.drawText(QPoint(0, y + metrics.ascent()), elidedLastLine);
            line = layout.createLine();
            didElide = line.isValid() || elidedLastLine != lastLine;
            break;
        }
    }
    layout.endLayout();

    // A shortened text is read whole in the tool tip (an activity's line
    // cut to "... not connected: nothi..." says nothing).
    if (didElide && (toolTip().isEmpty() || m_ownToolTip)) {
        if (toolTip() != m_text)
            setToolTip(m_text);
        m_ownToolTip = true;
    } else if (!didElide && m_ownToolTip) {
        setToolTip(QString());
        m_ownToolTip = false;
    }
    if (didElide != m_elided) {
        m_elided = didElide;
        emit elisionChanged(didElide);
    }
}

} // namespace Utils
