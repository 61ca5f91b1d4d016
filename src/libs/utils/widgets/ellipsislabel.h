#pragma once

#include <utils/utils_global.h>

#include <QLabel>

namespace Utils {

// A one-line label for a text that may be longer than the room a small
// screen leaves it (a name the user typed, a title with a meter's name):
// it asks for little width, shows the text shortened with an ellipsis
// when it has less room than the text needs, and then holds the whole
// text in its tool tip. Unlike ElidedLabel its text() stays the whole
// text: only the painting is shortened.
class UTILS_EXPORT EllipsisLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EllipsisLabel(QWidget *parent = nullptr);
    explicit EllipsisLabel(QString const &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text is shown shortened now.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString shownText() const;
    void updateToolTip();

    // The tool tip this label set itself (the whole text), not one given.
    bool m_ownToolTip = false;
};

} // namespace Utils
