#pragma once

#include "../viewsnamespace.h"

#include <QObject>
#include <QPointer>

class QScrollArea;
class QSplitter;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Puts a view's panels under its chart when the window has no room for
// them beside it, and beside it again once it has. While they may go under
// it, the view asks only for the width of the wider of the two: a panel
// beside the view (the inspector) in a small window keeps the width its
// texts need, and the window needs no scroll bar across it. While the
// window has the room, the view asks for the chart and the panels side by
// side, so that the parts around it (the sidebar) give way first.
class PanelReflow : public QObject
{
public:
    // Follows `splitter` (the view's chart side and panel area), whose
    // child it becomes.
    explicit PanelReflow(QSplitter *splitter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void findWindowArea();

    QSplitter *m_splitter;
    // The scroll area that holds the window's content, when there is one.
    QPointer<QScrollArea> m_area;
    bool m_following = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
