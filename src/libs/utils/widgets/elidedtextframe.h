#pragma once

#include <utils/utils_global.h>

#include <QFrame>

namespace Utils {

// A frame that wraps its text over as many lines as fit and elides the last;
// shortened so, it holds the whole text in its tool tip.
class UTILS_EXPORT ElidedTextFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool elided READ isElided)

public:
    explicit ElidedTextFrame(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setTextElideMode(Qt::TextElideMode mode);
    bool isElided() const { return m_elided; }

signals:
    void elisionChanged(bool elided);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_elided = false;
    // The tool tip is the frame's own (its whole text), not one given.
    bool m_ownToolTip = false;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    QString m_text;
};

} // namespace Utils
