#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Application {

class IWorkspace;

namespace Internal {
class IViewPrivate;
}

// A page of a workspace that presents its measurements in one way. It has a
// name by which the workspace finds it, can be paused while the workspace
// loads, keeps its own state bytes and answers the copy and paste keys.
class IView
{
public:
    IView(QString const &name, IWorkspace *workspace);
    virtual ~IView();

    virtual QString name() const;
    virtual void setName(QString const &name);
    virtual bool canExportData() const;
    virtual void exportData();
    virtual QByteArray saveState() const;
    virtual bool restoreState(QByteArray const &state);
    virtual void resetView();
    virtual void onPaused();
    virtual void onResumed();
    virtual void copy();
    virtual void paste();

    IWorkspace *workspace();
    // Calls onPaused() when the view was not paused.
    void pause();
    // Calls onResumed() when the view was paused.
    void resume();
    bool isPaused() const;

protected:
    // For widget bases that hold the view as a virtual base: the name and
    // workspace are then set by initialize().
    IView();
    void initialize(QString const &name, IWorkspace *workspace);

private:
    std::unique_ptr<Internal::IViewPrivate> d;
};

} // namespace Application
