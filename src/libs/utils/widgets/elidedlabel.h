#pragma once

#include <utils/utils_global.h>

#include <QLabel>

namespace Utils {

// A label that shortens its text with an ellipsis to its width and offers the
// full text as tool tip.
class UTILS_EXPORT ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    Q_INVOKABLE void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    Q_INVOKABLE QString fullText() const;
    Q_INVOKABLE void setText(const QString &text);
    Q_INVOKABLE void minimizeMaximumWidth();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

// Sets the label's text elided with the mode to the label's width minus 2 pixels.
UTILS_EXPORT void setElidedText(QLabel *label, const QString &text,
                                Qt::TextElideMode mode = Qt::ElideRight);

} // namespace Utils
