#include "correctionfactorsapplication.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

#include <QDir>
#include <QStandardPaths>

namespace Amendis {

namespace Internal {

// Members in the order of construction; destroyed in reverse.
class CorrectionFactorsApplicationPrivate
{
public:
    explicit CorrectionFactorsApplicationPrivate(CorrectionFactorsApplication *application)
        : meterManager(application)
    { }

    Application::ActionManager actionManager;
    Application::MeterManager meterManager;
    Application::WorkspaceManager workspaceManager;
};

} // namespace Internal

namespace {

CorrectionFactorsApplication *currentInstance = nullptr;

} // namespace

CorrectionFactorsApplication::CorrectionFactorsApplication(QObject *parent)
    : Application::IApplication(parent)
    , d(new Internal::CorrectionFactorsApplicationPrivate(this))
{
    currentInstance = this;
    QString const folder
        = QSettings()
              .value(QStringLiteral("ConfigurationDefaultPath"), defaultConfigurationStorage())
              .toString();
    setNamedPath(configurationStorageName(), folder);
    connect(this, &Application::IApplication::namedPathChanged, this,
            &CorrectionFactorsApplication::onNamedPathChanged);
}

CorrectionFactorsApplication::~CorrectionFactorsApplication()
{
    if (currentInstance == this)
        currentInstance = nullptr;
    d.reset();
}

CorrectionFactorsApplication *CorrectionFactorsApplication::instance()
{
    if (!currentInstance)
        new CorrectionFactorsApplication(nullptr);
    return currentInstance;
}

QString CorrectionFactorsApplication::configurationStorageName()
{
    return QStringLiteral("ConfigurationStorage");
}

QString CorrectionFactorsApplication::defaultConfigurationStorage()
{
    QString const documents = QStandardPaths::locate(QStandardPaths::DocumentsLocation, QString(),
                                                     QStandardPaths::LocateDirectory);
    // Without a documents folder a folder at the file-system root would be
    // used; the program's own data folder is the user's.
    if (documents.isEmpty())
        return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return QDir::cleanPath(documents + QDir::separator() + QStringLiteral("Brenvale"));
}

Application::ActionManager *CorrectionFactorsApplication::actionManager() const
{
    return &d->actionManager;
}

Application::MeterManager *CorrectionFactorsApplication::meterManager() const
{
    return &d->meterManager;
}

Application::WorkspaceManager *CorrectionFactorsApplication::workspaceManager() const
{
    return &d->workspaceManager;
}

Application::ReferenceManager *CorrectionFactorsApplication::referenceManager() const
{
    return nullptr;
}

Application::LightSourceManager *CorrectionFactorsApplication::lightSourceManager() const
{
    return nullptr;
}

Application::ColorProfileManager *CorrectionFactorsApplication::colorProfileManager() const
{
    return nullptr;
}

Application::ActivityManager *CorrectionFactorsApplication::activityManager() const
{
    return nullptr;
}

Application::MeasurementManager *CorrectionFactorsApplication::measurementManager() const
{
    return nullptr;
}

Application::UserCorrectionManager *CorrectionFactorsApplication::userCorrectionManager() const
{
    return nullptr;
}

Application::ColorFilterManager *CorrectionFactorsApplication::colorFilterManager() const
{
    return nullptr;
}

Application::LoggingManager *CorrectionFactorsApplication::loggingManager() const
{
    return nullptr;
}

Application::DaqManager *CorrectionFactorsApplication::daqManager() const
{
    return nullptr;
}

Application::LampManager *CorrectionFactorsApplication::lampManager() const
{
    return nullptr;
}

Application::EditorManager *CorrectionFactorsApplication::editorManager() const
{
    return nullptr;
}

QSettings *CorrectionFactorsApplication::settings(QSettings::Scope) const
{
    return nullptr;
}

bool CorrectionFactorsApplication::canCapture() const
{
    return false;
}

void CorrectionFactorsApplication::capture() { }

void CorrectionFactorsApplication::onNamedPathChanged(QString const &) { }

} // namespace Amendis
