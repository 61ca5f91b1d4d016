#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/iworkspace.h>

#include <meter/ireading.h>

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QWidget;

namespace Application {
class IApplication;
}

namespace Pexaro {
namespace Internal {

class ArchiveJob;
struct DecodedArchive;
class FlickerRecalculation;
class RecoveryCopyState;
class WorkspaceMeasurements;
class WorkspacePropertyHandler;
class WorkspaceViewSlots;
class WorkspaceViewStack;
struct ReadMeasurements;

// The measurement workspace's archive (".pexa"): saving and opening, the
// caller waiting or beside the window (one job at a time, which the window
// watches), the recovery copy, importing readings archives and spectral
// files, handing exports to the shown view, and checking signed exports.
class WorkspaceArchive
{
    Q_DECLARE_TR_FUNCTIONS(Pexaro::ColorimeterWorkspace)

public:
    using FileOutcome = Application::IWorkspace::FileOutcome;
    using SaveTask = Application::IWorkspace::SaveTask;

    // What the archive needs of the workspace it reads into and writes.
    class Host
    {
    public:
        // The workspace's loading and modified flags.
        virtual void markLoading(bool loading) = 0;
        virtual void markModified(bool modified) = 0;
        // After data fields were made visible for measurements read.
        virtual void announceFieldsShown() = 0;
        // A reading of a file, added as a capture's is.
        virtual void takeReading(Meter::IReadingPtr const &reading, QString const &name) = 0;

    protected:
        ~Host() = default;
    };

    // `window` parents the jobs, their dialogs and the recovery journal,
    // and says what fails.
    WorkspaceArchive(Host &host, QWidget &window, Application::IApplication *application,
                     WorkspaceMeasurements &measurements, WorkspacePropertyHandler &properties,
                     WorkspaceViewSlots &viewSlots, WorkspaceViewStack const &views,
                     RecoveryCopyState &recovery, FlickerRecalculation &flicker);

    SaveTask prepareSave(QString const &fileName) const;
    SaveTask prepareRecoveryCopy(QString const &fileName);
    static QStringList recoveryCopyPaths(QString const &fileName);
    bool save(QString const &fileName, QString *errorString);
    QFuture<FileOutcome> startSave(QString const &fileName);
    bool open(QString const &fileName, QString *errorString, bool modified);
    QFuture<FileOutcome> startOpen(QString const &fileName, bool modified);
    static void waitForArchiveReadings();
    bool isFileJobRunning() const;
    QString fileJobRefusal() const;

    bool fileImport();
    bool loadSpectrumFromFile(QString const &fileName, QString *reason);
    bool loadCMFFromFile(QString const &fileName, QString *reason);
    bool fileExport();
    static bool isAuthenticExport(QByteArray contents, QString const &key);
    void authenticateExportFile();

private:
    QVariantMap measurementsEntry() const;
    QVariantMap viewsEntry() const;
    void savedWithout(Application::MeasurementProject::Edits const &before);
    bool takeOpenedArchive(QString const &fileName, DecodedArchive &decoded, bool modified,
                           QString *errorString);
    void takeProperties(ReadMeasurements const &read);
    bool takeImportedArchive(QString const &fileName, DecodedArchive &decoded, QString *error);
    // The measurements read added after the workspace's, their fields shown.
    void addRead(ReadMeasurements &read, Application::IMeasurementList const &measurements);
    void importArchive(QString const &fileName);

    Host &m_host;
    QWidget &m_window;
    Application::IApplication *m_application;
    WorkspaceMeasurements &m_measurements;
    WorkspacePropertyHandler &m_properties;
    WorkspaceViewSlots &m_viewSlots;
    WorkspaceViewStack const &m_views;
    RecoveryCopyState &m_recovery;
    FlickerRecalculation &m_flicker;
    // The open, save or import running beside the window.
    QPointer<ArchiveJob> m_fileJob;
};

} // namespace Internal
} // namespace Pexaro
