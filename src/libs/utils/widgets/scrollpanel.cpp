#include "scrollpanel.h"

#include <QScrollBar>

namespace Utils {

ScrollPanel::ScrollPanel(QWidget *panel, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScrollPanel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The panel always gets its whole width: only its height scrolls.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(panel);
    // A panel drawn on the window's colour stays so inside the area.
    viewport()->setAutoFillBackground(false);
    if (panel)
        panel->setAutoFillBackground(false);
}

int ScrollPanel::scrollBarWidth() const
{
    return verticalScrollBar()->sizeHint().width();
}

QSize ScrollPanel::sizeHint() const
{
    QWidget const *panel = widget();
    if (!panel)
        return QScrollArea::sizeHint();
    QSize const wanted = panel->sizeHint().expandedTo(panel->minimumSizeHint());
    return QSize(wanted.width() + scrollBarWidth(), wanted.height());
}

QSize ScrollPanel::minimumSizeHint() const
{
    QWidget const *panel = widget();
    if (!panel)
        return QScrollArea::minimumSizeHint();
    QSize const least = panel->minimumSizeHint();
    // Room for the scroll bar's buttons and a little of its track.
    int const height = qMin(least.height(), verticalScrollBar()->minimumSizeHint().height() * 2);
    return QSize(least.width() + scrollBarWidth(), qMax(0, height));
}

} // namespace Utils
