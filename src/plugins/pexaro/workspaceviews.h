#pragma once

// What the measurement workspace asks of its views and of its inspector
// beyond Corvane's view interfaces. The views and the sidebar implement
// these small interfaces; the workspace finds them with dynamic_cast, so it
// needs no view class. Header only: the second build of the views (Graphyx)
// uses them without linking the plug-in.

#include <meter/ireading.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <QEvent>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QWidget;

namespace Spectrane {
class ColorProfile;
}

namespace Application {
class IApplication;
}

class PropertyWidget;

namespace Pexaro {

// The workspace's properties, by the id that the property widget of its
// inspector carries and with which the workspace announces a change
// (Application::IWorkspaceWidget::propertyChanged); some views follow them.
enum WorkspacePropertyId {
    DominantWavelengthReferenceId = 0,
    RGBColorProfileId = 1,
    LabSample2Id = 2,
    LuvSample2Id = 3,
    CRIReferenceId = 4,
    FlickerFilterId = 5,
    ColorMatchingFunctionId = 6
};

// Every view shows the workspace's item model.
class IWorkspaceView
{
public:
    virtual ~IWorkspaceView() = default;
    virtual void setModel(QAbstractItemModel *model) = 0;
};

// Where the workspace puts a new measurement, and the export mark it gets.
struct MeasurementInsertSettings
{
    // "Replace last" is on.
    bool overwrite = false;
    // 0 "in the beginning", any other value "at the end".
    int insertMode = 0;
    // "Scroll to View".
    bool autoScroll = true;
    // How many measurements "Replace last" keeps.
    int replaceCount = 1;
    bool markForExport = true;
};

// The workspace that keeps the insert settings, followed at every addition;
// the Data view shows and edits them. After an addition it emits
// insertedToScroll() when the settings scroll to new measurements and
// fieldsShown() when it made data fields visible; the Data view connects
// them by name.
class IMeasurementInsertWorkspace
{
public:
    virtual ~IMeasurementInsertWorkspace() = default;
    virtual MeasurementInsertSettings insertSettings() const = 0;
    virtual void setInsertSettings(MeasurementInsertSettings const &settings) = 0;
};

// The insert settings as the Data view shows them: its workspace's, or its
// own in a workspace that keeps none.
class IMeasurementInsertSettings
{
public:
    virtual ~IMeasurementInsertSettings() = default;
    // "Replace last" is on.
    virtual bool overwrite() const = 0;
    // 0 "in the beginning", any other value "at the end".
    virtual int insertMode() const = 0;
    // "Scroll to View".
    virtual bool autoScroll() const = 0;
    // How many measurements "Replace last" keeps.
    virtual int replaceMeasurementCount() const = 0;
    // The export mark a new measurement gets.
    virtual bool markForExport() const = 0;
};

// The flicker settings the workspace computes flicker quantities with, which
// the Flicker view edits.
struct FlickerSettings
{
    Spectrane::DigitalFilterPtr filter;
    bool overrideFrequency = false;
    double frequency = 120.0;
};

// The Flicker view owns the flicker filter editor. Besides these operations
// it has the signals filterChanged(Spectrane::DigitalFilterPtr), when the
// user edits the filter, and maximumFlickerSearchFrequencyChanged(bool,
// qreal), when the user edits the override or the frequency; the workspace
// connects them by name.
class IFlickerSettingsView
{
public:
    virtual ~IFlickerSettingsView() = default;
    virtual Spectrane::DigitalFilterPtr flickerFilter() const = 0;
    virtual bool overrideMaximumFlickerSearchFrequency() const = 0;
    virtual double maximumFlickerSearchFrequency() const = 0;
    virtual void setFlickerFilter(Spectrane::DigitalFilterPtr filter) = 0;
    virtual void setMaximumFlickerSearchFrequency(double frequency) = 0;
    virtual void setOverrideMaximumFlickerSearchFrequency(bool enabled) = 0;
};

// A view that plots flicker quantities with the workspace's filter (Trend).
class IFlickerFilterView
{
public:
    virtual ~IFlickerFilterView() = default;
    virtual void setFlickerFilter(Spectrane::DigitalFilterPtr filter) = 0;
};

// A view that balances against the workspace's RGB colour profile (RGB).
class IColorProfileView
{
public:
    virtual ~IColorProfileView() = default;
    virtual void setColorProfile(Spectrane::ColorProfile const &profile) = 0;
};

// The workspace's RGB colour profile, read and set by the view that
// balances against it (RGB); setting a different one announces
// RGBColorProfileId.
class IRGBColorProfileWorkspace
{
public:
    virtual ~IRGBColorProfileWorkspace() = default;
    virtual QSharedPointer<Spectrane::ColorProfile> RGBColorProfile() const = 0;
    virtual void setRGBColorProfile(QSharedPointer<Spectrane::ColorProfile> profile) = 0;
};

// A view that follows the workspace's property changes itself (CIE, L*a*b*,
// RGB): it hears propertyChanged(); a view built after some were announced
// is told the last of each here.
class IWorkspacePropertyView
{
public:
    virtual ~IWorkspacePropertyView() = default;
    virtual void workspacePropertyChanged(int id, QVariant const &value) = 0;
};

// A view that renders against the workspace's CRI reference (CRI).
class ICRIReferenceView
{
public:
    virtual ~ICRIReferenceView() = default;
    virtual void setReference(Meter::IReadingPtr reference) = 0;
};

// The events a workspace that keeps no insert settings posts (never sends)
// to the Data view.
namespace ViewEvents {

// Scroll to the newly inserted measurements.
inline QEvent::Type scrollToVisible()
{
    static int const type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
}

// Data fields were made visible: bring the columns into line with them.
inline QEvent::Type synchronize()
{
    static int const type = QEvent::registerEventType(1100);
    return static_cast<QEvent::Type>(type);
}

} // namespace ViewEvents

// The workspace inspector beside the views: its Properties tab takes the
// property widgets, its Data Log tab (when it has one) edits data logging.
// An inspector may build its tabs only when it is first shown or they are
// asked for; until then what it is given waits.
class IWorkspaceInspector
{
public:
    virtual ~IWorkspaceInspector() = default;
    // The inspector itself, put into the workspace's splitter.
    virtual QWidget *widget() = 0;
    // Appends a property widget to the Properties tab, which takes it.
    virtual void addProperty(PropertyWidget *property) = 0;
    // The Data Log tab, or null when the inspector has none.
    virtual QWidget *dataLogger() = 0;
    // Gives the Data Log tab the logging and data-acquisition managers.
    virtual void setDataLoggerApplication(Application::IApplication *application) = 0;
    virtual void activateTab(QWidget *tab) = 0;
    virtual void setDisplayName(QString const &name) = 0;
    // Calls `fill` once the tabs are built, at once when they are: the
    // workspace makes its property widgets there.
    virtual void whenTabsBuilt(std::function<void()> fill) = 0;
};

} // namespace Pexaro
