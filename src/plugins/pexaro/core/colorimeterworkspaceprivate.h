#pragma once

#include "../workspacecomponents.h"
#include "../workspaceviews.h"

#include <corvane/activities/pooltasks.h>
#include <corvane/model/measurementdatafield.h>

#include <meter/ireading.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include <atomic>
#include <mutex>

class PropertyWidget;
class QAction;
class QActionGroup;
class QStackedLayout;
class QToolBar;
class QToolButton;

namespace Utils {
class SkinnySplitter;
class ToolBarSpacer;
} // namespace Utils

namespace Application {
class ActivityManager;
class HierarchicalMeasurementsModel;
class LoggingManager;
class MeasurementProject;
class MeterManager;
} // namespace Application

namespace Pexaro {

class IWorkspaceInspector;
class RecoveryJournal;

// A view of the workspace's table, in the order of the stacked layout. It is
// built when it is first wanted (shown, asked for by name, or all of them
// asked for); until then a bare page holds its place in the stack and a
// state restored for it is kept as it came.
struct ViewSlot
{
    int index = -1; // in the view table
    WorkspaceComponents::ViewCreator create = nullptr;
    QString name;
    QAction *action = nullptr;
    Application::IViewWidget *view = nullptr;
    QWidget *page = nullptr;
    QByteArray state;
    bool hasState = false;
};

class ColorimeterWorkspacePrivate
{
public:
    IWorkspaceInspector *inspector = nullptr;
    QSharedPointer<Application::MeasurementProject> project;
    Application::HierarchicalMeasurementsModel *model = nullptr;
    Application::MeterManager *meterManager = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    Application::LoggingManager *loggingManager = nullptr;
    Application::IMeasurementPtr lastMeasurement;
    MeasurementInsertSettings insertSettings;

    QWidget *centralWidget = nullptr;
    QToolBar *measurementToolBar = nullptr;
    QStackedLayout *stackedLayout = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QToolButton *addButton = nullptr;
    QToolBar *viewToolBar = nullptr;
    QToolBar *statusToolBar = nullptr;
    QPointer<QAction> readAction;
    QPointer<QAction> sideBarAction;
    QAction *inspectorAction = nullptr;
    QAction *statusSpacerAction = nullptr;
    Utils::ToolBarSpacer *statusSpacer = nullptr;
    QPointer<QAction> activityAction;
    QPointer<QAction> metersAction;
    QPointer<QAction> referencesAction;
    QPointer<QAction> colorProfilesAction;
    QAction *addTristimulusAction = nullptr;
    QAction *customCmfAction = nullptr;
    QWidget *customCmfWidget = nullptr;
    QActionGroup *viewActionGroup = nullptr;
    QList<QAction *> viewActions;
    QList<ViewSlot> viewSlots;
    // createViews() is done: a Flicker view built from now on was started
    // with the workspace's flicker settings.
    bool viewsMade = false;
    // The last value announced for each property, in the order they were
    // last announced: told to a view built afterwards.
    QList<QPair<int, QVariant>> announced;
    QPointer<QAction> exportAction;
    QPointer<QAction> importAction;
    QPointer<QAction> dataLogAction;

    QHash<int, Application::MeasurementDataFieldPtr> fields;
    QList<Application::MeasurementDataFieldPtr> columns;

    Spectrane::ColorProfilePtr rgbColorProfile;
    Meter::IReadingPtr dominantWavelengthReference;
    Meter::IReadingPtr labSample2;
    Meter::IReadingPtr luvSample2;
    Meter::IReadingPtr criReference;
    Spectrane::ColorMatchingFunctionPtr colorMatchingFunction;
    // Counts the changes of the six above, which the archive holds beside
    // the measurements: the recovery copy writes its base again when the
    // count moved.
    quint64 settingsChanges = 0;
    QHash<int, PropertyWidget *> propertyWidgets;
    // The recovery copy written in steps; made at its first copy.
    RecoveryJournal *recovery = nullptr;

    // Flicker recalculation: the settings (main thread), the runs on the
    // pool and how many have not reported back to the main thread yet, the
    // lock that lets one run walk the project at a time and the flag by
    // which a newer run stops an older one. The runs are handed over and
    // waited for under standard locks, so a thread checker sees both ends.
    Spectrane::DigitalFilterPtr flickerFilter;
    double maximumFlickerSearchFrequency = 120.0;
    bool overrideMaximumFlickerSearchFrequency = false;
    Application::PoolTasks flickerTasks;
    int pendingFlickerRuns = 0;
    std::mutex temporalCacheMutex;
    std::atomic<bool> flickerRun { false };
    // Guards the three settings against a run that copies them.
    mutable std::mutex flickerSettingsMutex;

    FlickerSettings flickerSnapshot() const
    {
        std::lock_guard<std::mutex> lock(flickerSettingsMutex);
        return { flickerFilter, overrideMaximumFlickerSearchFrequency,
                 maximumFlickerSearchFrequency };
    }
};

} // namespace Pexaro
