#pragma once

#include <utils/utils_global.h>

#include <QScrollArea>

namespace Utils {

// A frameless scroll area around a panel that may need more height than a
// small screen (1366 x 768) leaves it. It asks for the panel's full width
// and its natural size, but for little height at least: the window around
// it then fits the screen, and the panel scrolls up and down instead of
// pushing what follows it (a tool bar, a status strip, a window's foot)
// off the screen. A stack of pages asks for the height of the page it
// shows.
class UTILS_EXPORT ScrollPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollPanel(QWidget *panel, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followCurrentPage();
    int scrollBarWidth() const;
};

} // namespace Utils
