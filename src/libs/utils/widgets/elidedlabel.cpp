/*
 * Holds the full text apart from the shortened copy that QLabel shows, so QLabel's own text()
 * returns the shortened one. Setting a text and resizing both run elide(), which starts again from
 * the full text, so a widened label regains the words it had cut.
 */
#include "elidedlabel.h"

#include <QFontMetrics>

namespace Utils {

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
}

QString ElidedLabel::fullText() const
{
    return m_fullText;
}

void ElidedLabel::setText(const QString &text)
{
    m_fullText = text.trimmed();
    elide();
}

void ElidedLabel::minimizeMaximumWidth()
{
    const QFontMetrics metrics(font());
    setMaximumWidth(metrics.horizontalAdvance(m_fullText)
                    + metrics.horizontalAdvance(QStringLiteral("...")));
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    // A width of 0 means the label does not ask for its text's width; the Expanding policy lets it
    // take what the layout offers.
    hint.setWidth(0);
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(QFontMetrics(font()).horizontalAdvance(QStringLiteral("...")),
                 QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    elide();
    QLabel::resizeEvent(event);
}

void ElidedLabel::elide()
{
    const QString elided = QFontMetrics(font()).elidedText(m_fullText, m_elideMode, width());
    setToolTip(elided == m_fullText ? QString() : m_fullText);
    QLabel::setText(elided);
}

void setElidedText(QLabel *label, const QString &text, Qt::TextElideMode mode)
{
    const QFontMetrics metrics(label->font());
    label->setText(metrics.elidedText(text, mode, label->width() - 2));
}

} // namespace Utils
