#include "scrollpanel.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollBar>
#include <QStackedWidget>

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
    // A stack of pages asks for the height of the page it shows: a short
    // page (a few buttons) then shows without a scroll bar over empty room
    // kept for a taller page that is hidden.
    if (auto *stack = qobject_cast<QStackedWidget *>(panel)) {
        connect(stack, &QStackedWidget::currentChanged, this, &ScrollPanel::followCurrentPage);
        stack->installEventFilter(this);
        followCurrentPage();
    }
}

void ScrollPanel::followCurrentPage()
{
    auto *stack = qobject_cast<QStackedWidget *>(widget());
    if (!stack)
        return;
    char const *const asked = "scrollPanelVerticalPolicy";
    for (int index = 0; index < stack->count(); ++index) {
        QWidget *page = stack->widget(index);
        QSizePolicy policy = page->sizePolicy();
        // The page's own vertical policy, kept while it is hidden.
        if (!page->property(asked).isValid())
            page->setProperty(asked, int(policy.verticalPolicy()));
        policy.setVerticalPolicy(index == stack->currentIndex()
                                     ? QSizePolicy::Policy(page->property(asked).toInt())
                                     : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
    stack->updateGeometry();
}

bool ScrollPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A page added later is hidden behind the current one: its height
    // counts only once it shows.
    if (watched == widget() && event->type() == QEvent::ChildAdded
        && static_cast<QChildEvent *>(event)->child()->isWidgetType())
        QMetaObject::invokeMethod(this, &ScrollPanel::followCurrentPage, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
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
