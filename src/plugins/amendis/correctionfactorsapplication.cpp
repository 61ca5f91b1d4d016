/*
 * Sets up the manager objects of a stand-alone program and the folder its configuration is kept
 * in. The constructor hands each manager to hold(), then takes the folder from QSettings or,
 * without a stored value, from defaultConfigurationStorage(), and registers it as a named path.
 */
#include "correctionfactorsapplication.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

#include <QDir>
#include <QStandardPaths>

#include <memory>

namespace Amendis {

CorrectionFactorsApplication::CorrectionFactorsApplication(QObject *parent)
    : Application::ApplicationServices(parent)
{
    hold(std::make_unique<Application::ActionManager>());
    hold(std::make_unique<Application::MeterManager>(this));
    hold(std::make_unique<Application::WorkspaceManager>());
    QString const folder
        = QSettings()
              .value(QStringLiteral("ConfigurationDefaultPath"), defaultConfigurationStorage())
              .toString();
    setNamedPath(configurationStorageName(), folder);
    // Connected after setNamedPath() has run, so the starting folder does not reach the slot;
    // later changes do.
    connect(this, &Application::IApplication::namedPathChanged, this,
            &CorrectionFactorsApplication::onNamedPathChanged);
}

CorrectionFactorsApplication::~CorrectionFactorsApplication()
{
    releaseManagers();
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
    // locate() may end the folder in a slash; cleanPath() folds the doubled separator, so
    // "/home/u/Documents/" gives "/home/u/Documents/Brenvale".
    return QDir::cleanPath(documents + QDir::separator() + QStringLiteral("Brenvale"));
}

void CorrectionFactorsApplication::onNamedPathChanged(QString const &) { }

} // namespace Amendis
