#pragma once

// Shared by the tests of the main window: the base of their test classes,
// its dialogs answered through the seam (what was shown is kept), a fresh
// home with its own settings and data folder for every test, and small
// readers of what the window left on disk.

#include "vistrelappmainwindow.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/workspacemanager.h>
#include <pexaro/core/kinds/colorimetermeasurementtypefactory.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>

#include <core/dataserializer.h>
#include <pexarotesting.h>
#include <scopedstandincharts.h>
#include <startup/startboxes.h>
#include <startup/startup.h>
#include <testsupport/dialoganswers.h>

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace WindowTesting {

// The message boxes the window runs to their end and its file choosers
// answer through these while an Answering lives; a box with no answer set
// up gets its default button.
inline TestSupport::MessageBoxAnswers *boxAnswers = nullptr;
inline TestSupport::FileChooserAnswers *fileChoosers = nullptr;
inline TestSupport::DialogAnswers *dialogAnswers = nullptr;
// The addresses the window asked the desktop to open, and whether it can.
inline QList<QUrl> opened;
inline bool openSucceeds = true;

inline bool answerOpenUrl(QUrl const &url)
{
    opened << url;
    return openSucceeds;
}

// Answers the dialogs of the window and of its workspace for as long as it
// lives.
class Answering
{
public:
    Answering()
        : m_window(mainWindowDialogs())
    {
        mainWindowDialogs() = { &answerOpenUrl };
        dialogAnswers = &m_answers;
        boxAnswers = &m_answers.boxes();
        fileChoosers = &m_answers.files();
    }

    // The dialogs the window runs to their end are answered here.
    TestSupport::DialogAnswers &answers() { return m_answers; }
    ~Answering()
    {
        fileChoosers = nullptr;
        boxAnswers = nullptr;
        dialogAnswers = nullptr;
        mainWindowDialogs() = m_window;
    }

private:
    MainWindowDialogs m_window;
    TestSupport::DialogAnswers m_answers { TestSupport::MessageBoxAnswers::DefaultButton,
                                           TestSupport::MessageBoxAnswers::ShowOpened };
};

// The base of each test class of the main window: the workspace plug-in
// initialized and the program named as the program has them, and the
// window's dialogs answered for the whole run. A class that sets up more
// calls these first and last.
class WindowTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<Answering> m_answering;

protected slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
    }

    void cleanupTestCase() { m_answering.reset(); }
};

// A box the window showed: its request (icon, title, text, buttons) and the
// answer it got.
using Shown = TestSupport::MessageBoxAnswers::Asked;

// What the window showed, first to last: the boxes the answers took since
// the case's home was made. A window tells the boxes of its start once it
// is placed on the screen: those of a window the case never showed are
// told now.
inline QList<Shown> const &shown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<VistrelAppMainWindow *>(window))
            Startup::StartBoxes::tellNow(window);
    return boxAnswers->asked();
}

// The dialogs the window opened beside itself (not run to their end),
// first to last, since the case's home was made; null once gone.
inline QList<QPointer<QDialog>> openedDialogs()
{
    QList<QPointer<QDialog>> opened;
    for (TestSupport::DialogAnswers::Asked const &asked : dialogAnswers->asked())
        if (!asked.run)
            opened << asked.dialog;
    return opened;
}

// Forgets the boxes shown so far.
inline void clearShown()
{
    if (boxAnswers)
        boxAnswers->clearAsked();
}

// The answer to the next box the window shows.
inline void answerNext(QMessageBox::StandardButton answer)
{
    boxAnswers->answerNext(answer);
}

// No settings, no state files: the data location and the settings store of
// the window lie in a folder of the test's own, which goes with it.
class Home
{
public:
    Home()
    {
        qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toUtf8());
        // The shared test-mode folder would be written by other test
        // programs running beside this one.
        QStandardPaths::setTestModeEnabled(false);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_folder.filePath(QStringLiteral("config")));
        QDir(VistrelAppMainWindow::dataLocation()).removeRecursively();
        clearShown();
        opened.clear();
        openSucceeds = true;
        if (dialogAnswers)
            dialogAnswers->clearAsked();
    }

    QString path() const { return m_folder.path(); }

    QString filePath(QString const &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

// A case's home whose windows are made with stand-ins for the charts: for
// the cases about files and states, which look at the measurements, the
// settings and the boxes rather than at the views.
class HomeWithStandInCharts : public Home
{
public:
    PexaroTesting::ScopedStandInCharts charts;
};

// The services object a window is handed, built as the program builds it:
// a fresh one with the workspace plug-in's measurement kinds registered (the
// plug-in registered them with the object of its initialize()). The window
// adopts it.
inline Pexaro::PexaroApplication *programServices()
{
    auto *const services = new Pexaro::PexaroApplication;
    services->measurementManager()->registerMeasurementTypeFactory(
        new Pexaro::ColorimeterMeasurementTypeFactory(services));
    return services;
}

// A file under the data location.
inline QString data(QString const &name)
{
    return VistrelAppMainWindow::dataLocation() + QLatin1Char('/') + name;
}

inline Pexaro::ColorimeterWorkspace *workspaceOf(VistrelAppMainWindow *window)
{
    return dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        window->application()->workspaceManager()->activeWorkspace());
}

inline Application::IMeasurementPtr namedMeasurement(QString const &name)
{
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create();
    m->setName(name);
    return m;
}

// Whether the file is a state file of this kind (its magic number).
inline bool hasMagic(QString const &path, unsigned int magic)
{
    Core::DataSerializer serializer(path, magic, 1, 1);
    return serializer.openForReading();
}

inline QByteArray contentOf(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(QString const &path, QByteArray const &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The messages shown with this title.
inline QList<Shown> shownWithTitle(QString const &title)
{
    QList<Shown> found;
    for (Shown const &each : shown())
        if (each.box.title == title)
            found << each;
    return found;
}

inline QStringList measurementNames(Pexaro::ColorimeterWorkspace *workspace)
{
    QStringList names;
    for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
        names << m->name();
    return names;
}

// The rows of the activity log with this title.
inline QStringList activityReports(VistrelAppMainWindow &window, QString const &title)
{
    QStringList reports;
    Application::ActivityStatusModel *log = window.application()->activityManager()->statusModel();
    for (int row = 0; row < log->rowCount(); ++row)
        if (log->status(row).title() == title)
            reports << log->status(row).description();
    return reports;
}

// A workspace state file of the earlier layout (no checksum) around these
// state bytes: the file reads, the workspace must refuse the bytes.
inline QByteArray workspaceStateFile(QByteArray const &state)
{
    QByteArray file;
    QDataStream stream(&file, QIODevice::WriteOnly);
    stream << quint32(0xFAC78189) << qint32(1) << qint32(1) << state;
    return file;
}

} // namespace WindowTesting
