/*
 * Holds a view's name, workspace and paused flag, and gives its optional operations defaults that
 * do nothing or report failure. pause() and resume() change the flag and call the matching hook
 * once per change.
 */
#include "iview.h"

namespace Application {
namespace Internal {

class IViewPrivate
{
public:
    QString name;
    IWorkspace *workspace = nullptr;
    bool paused = false;
};

} // namespace Internal

IView::IView(QString const &name, IWorkspace *workspace)
    : d(new Internal::IViewPrivate { name, workspace, false })
{ }

// Leaves the workspace null until initialize() is called.
IView::IView()
    : d(new Internal::IViewPrivate)
{ }

void IView::initialize(QString const &name, IWorkspace *workspace)
{
    d->name = name;
    d->workspace = workspace;
}

IView::~IView() = default;

QString IView::name() const
{
    return d->name;
}

void IView::setName(QString const &name)
{
    d->name = name;
}

bool IView::canExportData() const
{
    return false;
}

void IView::exportData() { }

QByteArray IView::saveState() const
{
    return QByteArray();
}

bool IView::restoreState(QByteArray const &)
{
    return false;
}

void IView::resetView() { }

void IView::onPaused() { }

void IView::onResumed() { }

void IView::copy() { }

void IView::paste() { }

IWorkspace *IView::workspace()
{
    return d->workspace;
}

void IView::pause()
{
    if (d->paused)
        return;
    // Set before the hook, so isPaused() is already true inside onPaused() and a nested pause()
    // returns at once.
    d->paused = true;
    onPaused();
}

void IView::resume()
{
    if (!d->paused)
        return;
    d->paused = false;
    onResumed();
}

bool IView::isPaused() const
{
    return d->paused;
}

} // namespace Application
