/*
 * Holds one object per kind in two parallel records: an array of untyped pointers that the getters
 * read, and a list of owning pointers in the order of the giving. The header's hold() picks a
 * place() overload by the manager's type, and that overload names the kind and fills both records.
 * releaseManagers() walks the list backwards, clearing each getter's place before its object is
 * destroyed. Getters may be called at any time and answer null for a kind not held at that moment.
 */
#include "applicationservices.h"

#include <array>
#include <vector>

namespace Application {
namespace Internal {

// The kinds of object the services hand out, one getter each.
enum class HeldKind {
    Actions,
    Meters,
    Workspaces,
    References,
    LightSources,
    ColorProfiles,
    Activities,
    Measurements,
    UserCorrections,
    ColorFilters,
    Logging,
    Daq,
    Lamps,
    Editors,
    Settings,
    // Not a kind: it stays last so that its value, 15 here, sizes the array of places, whose
    // indexes run from 0 for Actions to 14 for Settings. A new kind goes above it.
    Count
};

class ApplicationServicesPrivate
{
public:
    // One owned object with its kind, which tells the release which place to clear. Ownership is
    // through QObject, whose virtual destructor destroys the full manager.
    struct Held
    {
        HeldKind kind;
        std::unique_ptr<QObject> object;
    };

    // The object of each kind as its getter returns it (a pointer to the
    // kind's class, kept untyped because the class is known by name only).
    template<typename Kind> Kind *held(HeldKind kind) const
    {
        // The cast is valid only for the very class whose pointer was stored, since void pointers
        // keep no type. A null place comes out as null.
        return static_cast<Kind *>(places[static_cast<std::size_t>(kind)]);
    }

    void place(HeldKind kind, void *given, std::unique_ptr<QObject> owned)
    {
        // Active in debug builds only, so callers must keep to one giving per kind themselves. A
        // kind released earlier has a null place again and passes.
        Q_ASSERT_X(!places[static_cast<std::size_t>(kind)], "ApplicationServices::hold",
                   "a manager of each kind is given once");
        places[static_cast<std::size_t>(kind)] = given;
        order.push_back(Held { kind, std::move(owned) });
    }

    // The empty braces set every place to null, so getters answer null before anything is given.
    std::array<void *, static_cast<std::size_t>(HeldKind::Count)> places {};
    // In the order of the giving.
    std::vector<Held> order;
};

} // namespace Internal

using Internal::HeldKind;

ApplicationServices::ApplicationServices(QObject *parent)
    : IApplication(parent)
    , d(new Internal::ApplicationServicesPrivate)
{ }

ApplicationServices::~ApplicationServices()
{
    // Needed although the list would free its objects anyway: a vector promises no order of
    // destruction for its elements, and the places would not be cleared. After an earlier call by
    // a derived class the list is empty and this does nothing.
    releaseManagers();
}

void ApplicationServices::releaseManagers()
{
    while (!d->order.empty()) {
        // Out of the getter first: what the manager's destruction reaches
        // finds null rather than the object going away.
        d->places[static_cast<std::size_t>(d->order.back().kind)] = nullptr;
        // Moved to a local so that the object outlives its list entry: it is destroyed at the end
        // of this pass, after pop_back(), when the list no longer mentions it. With logging,
        // actions and meters given in that order, meters go first, while the getters for the other
        // two still answer.
        std::unique_ptr<QObject> const going = std::move(d->order.back().object);
        d->order.pop_back();
    }
}

ActionManager *ApplicationServices::actionManager() const
{
    // Class and kind here must match the place() overload for the same manager; the compiler
    // cannot notice a mismatch through the untyped pointer. The same holds for each getter below.
    return d->held<ActionManager>(HeldKind::Actions);
}

MeterManager *ApplicationServices::meterManager() const
{
    return d->held<MeterManager>(HeldKind::Meters);
}

WorkspaceManager *ApplicationServices::workspaceManager() const
{
    return d->held<WorkspaceManager>(HeldKind::Workspaces);
}

ReferenceManager *ApplicationServices::referenceManager() const
{
    return d->held<ReferenceManager>(HeldKind::References);
}

LightSourceManager *ApplicationServices::lightSourceManager() const
{
    return d->held<LightSourceManager>(HeldKind::LightSources);
}

ColorProfileManager *ApplicationServices::colorProfileManager() const
{
    return d->held<ColorProfileManager>(HeldKind::ColorProfiles);
}

ActivityManager *ApplicationServices::activityManager() const
{
    return d->held<ActivityManager>(HeldKind::Activities);
}

MeasurementManager *ApplicationServices::measurementManager() const
{
    return d->held<MeasurementManager>(HeldKind::Measurements);
}

UserCorrectionManager *ApplicationServices::userCorrectionManager() const
{
    return d->held<UserCorrectionManager>(HeldKind::UserCorrections);
}

ColorFilterManager *ApplicationServices::colorFilterManager() const
{
    return d->held<ColorFilterManager>(HeldKind::ColorFilters);
}

LoggingManager *ApplicationServices::loggingManager() const
{
    return d->held<LoggingManager>(HeldKind::Logging);
}

DaqManager *ApplicationServices::daqManager() const
{
    return d->held<DaqManager>(HeldKind::Daq);
}

LampManager *ApplicationServices::lampManager() const
{
    return d->held<LampManager>(HeldKind::Lamps);
}

EditorManager *ApplicationServices::editorManager() const
{
    return d->held<EditorManager>(HeldKind::Editors);
}

QSettings *ApplicationServices::settings(QSettings::Scope) const
{
    return d->held<QSettings>(HeldKind::Settings);
}

void ApplicationServices::place(ActionManager *manager, std::unique_ptr<QObject> owned)
{
    // The manager pointer turns untyped here, as a pointer to exactly this class. If hold() was
    // given a derived class, the pointer has already been converted to this base, so the getter's
    // cast gets back the right address.
    d->place(HeldKind::Actions, manager, std::move(owned));
}

void ApplicationServices::place(MeterManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Meters, manager, std::move(owned));
}

void ApplicationServices::place(WorkspaceManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Workspaces, manager, std::move(owned));
}

void ApplicationServices::place(ReferenceManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::References, manager, std::move(owned));
}

void ApplicationServices::place(LightSourceManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::LightSources, manager, std::move(owned));
}

void ApplicationServices::place(ColorProfileManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::ColorProfiles, manager, std::move(owned));
}

void ApplicationServices::place(ActivityManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Activities, manager, std::move(owned));
}

void ApplicationServices::place(MeasurementManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Measurements, manager, std::move(owned));
}

void ApplicationServices::place(UserCorrectionManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::UserCorrections, manager, std::move(owned));
}

void ApplicationServices::place(ColorFilterManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::ColorFilters, manager, std::move(owned));
}

void ApplicationServices::place(LoggingManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Logging, manager, std::move(owned));
}

void ApplicationServices::place(DaqManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Daq, manager, std::move(owned));
}

void ApplicationServices::place(LampManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Lamps, manager, std::move(owned));
}

void ApplicationServices::place(EditorManager *manager, std::unique_ptr<QObject> owned)
{
    d->place(HeldKind::Editors, manager, std::move(owned));
}

void ApplicationServices::place(QSettings *settings, std::unique_ptr<QObject> owned)
{
    // Settings share the one list with the managers, so settings given first are destroyed last,
    // and managers given later can still reach them through settings() while they are being
    // destroyed.
    d->place(HeldKind::Settings, settings, std::move(owned));
}

} // namespace Application
