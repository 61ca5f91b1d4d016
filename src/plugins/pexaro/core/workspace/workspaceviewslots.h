#pragma once

#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QObject;

namespace Application {
class IViewWidget;
}

namespace Pexaro {
namespace Internal {

class FlickerRecalculation;
class WorkspaceFrame;
class WorkspaceMeasurements;
class WorkspacePropertyValues;
class WorkspaceViewStack;

// The measurement workspace's views built when first wanted: the view
// shown first at once, every other one when it is shown, asked for by name,
// or when all are asked for (IWorkspace::view(), views()). Until then a
// view's action is on the view tool bar, a bare page holds its place in
// the stacked layout and a state restored for it waits there. A view built
// late is told what it would have heard had it been built at once: the
// workspace's properties announced so far and the flicker filter, then its
// state.
class WorkspaceViewSlots
{
public:
    // What the views need of the workspace they are shown in.
    class Host
    {
    public:
        // The view the creator makes for the workspace, in the view area.
        virtual Application::IViewWidget *makeView(WorkspaceComponents::ViewCreator create) = 0;
        // Registers the built views with the workspace again, in this order.
        virtual void relistViews(QList<Application::IViewWidget *> const &views) = 0;
        // Whether the workspace loads now: a view built meanwhile waits.
        virtual bool viewsPaused() const = 0;
        virtual void showView(int index) = 0;
        // Takes the flicker settings of a Flicker view, and follows its
        // changes of them.
        virtual void takeFlickerSettings(Pexaro::FlickerSettings const &settings) = 0;
        virtual void followFlickerView(Application::IViewWidget *view) = 0;

    protected:
        ~Host() = default;
    };

    WorkspaceViewSlots(Host &host, WorkspaceViewStack &views, WorkspaceFrame const &frame,
                       WorkspaceMeasurements const &measurements,
                       WorkspacePropertyValues const &properties,
                       FlickerRecalculation const &flicker);

    // A place and an action (a Qt child of `owner`) per view of the table of
    // creators; the view shown first is built now.
    void create(QObject *owner);
    // Builds the views of the group not built yet: the one named `*name`,
    // or all of them when `name` is null.
    void buildViews(int group, QString const *name);
    void buildView(int position);
    // What the workspace hands a view when a property changes: to one view,
    // or to every view built.
    void tellProperty(Application::IViewWidget *view, int id) const;
    void tellProperty(int id) const;
    // Hands each view named in `states` its state; a view not built yet
    // keeps it until it is built, unless its state is the workspace's
    // business or of a form no view reads (the view then decides). A view
    // that refuses its state is passed over; with `onRefusal` given, that
    // is called and every view has its state of before again, and the
    // answer is false.
    bool restoreViewStates(QVariantMap const &states,
                           std::function<void()> const &onRefusal = nullptr);

private:
    void placeBuiltView(int position);
    void tellBuiltView(Application::IViewWidget *view) const;
    void adoptFlickerView(Application::IViewWidget *view);

    Host &m_host;
    WorkspaceViewStack &m_views;
    WorkspaceFrame const &m_frame;
    WorkspaceMeasurements const &m_measurements;
    WorkspacePropertyValues const &m_properties;
    FlickerRecalculation const &m_flicker;
};

} // namespace Internal
} // namespace Pexaro
