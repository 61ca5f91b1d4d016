#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>

#include <QHash>
#include <QSharedPointer>

class QAction;
class QActionGroup;
class QSignalMapper;
class QStackedLayout;
class QToolBar;

namespace Application {
class HierarchicalMeasurementsModel;
class IApplication;
class MeasurementManager;
class MeasurementProject;
class MeterManager;
} // namespace Application

namespace Calibrator {
namespace Internal {

// The Test mode's state; the widgets and the model are the mode's Qt
// children, the commands are the host's.
class TestModePrivate
{
public:
    QSharedPointer<Application::MeasurementProject> project;
    Application::HierarchicalMeasurementsModel *model = nullptr;
    Application::IMeasurementPtr lastMeasurement;
    Application::IApplication *application = nullptr;
    Application::MeterManager *meterManager = nullptr;
    Application::MeasurementManager *measurementManager = nullptr;
    QAction *exportCommand = nullptr;
    QAction *importCommand = nullptr;
    QSignalMapper *viewMapper = nullptr;
    QStackedLayout *viewStack = nullptr;
    QActionGroup *viewActions = nullptr;
    QToolBar *viewsToolBar = nullptr;
    QToolBar *statusToolBar = nullptr;
    QHash<int, Application::MeasurementDataFieldPtr> fields;
};

} // namespace Internal
} // namespace Calibrator
