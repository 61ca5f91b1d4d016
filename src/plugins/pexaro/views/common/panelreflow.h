#pragma once

#include "../viewsnamespace.h"

#include <QObject>

class QSplitter;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Puts a view's panels under its chart when the view has no room for them
// beside it, and beside it again once it has. The view asks only for the
// width of the wider of the two: the parts around it (the sidebar, the
// inspector) keep the widths their texts need whichever view is in front,
// and the view takes what they leave (it scrolls in its own area when that
// is less than the wider part needs).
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

    QSplitter *m_splitter;
    bool m_following = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
