#pragma once

// The fixture of the workspace plug-in's test suites (linked as the library
// PexaroTesting): settings in a temporary folder, a fresh application object
// with the main window's "Varnelle.*" commands registered, the standard
// dialogs answered through their seams, and a measurement workspace with a
// KV-900.

#include <corvane/workspace/iworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAction;

namespace Colorimeter {
class VirtualColorimeter;
}

namespace Meter {
class IMeter;
}

namespace Pexaro {
class ColorimeterWorkspace;
}

namespace PexaroTesting {

// Once per process: the framework's entry and the plug-in's registrations
// (serializable classes, metatypes). Safe to call from every test.
void initializePlugin();

// The message boxes shown (through the dialog seam, answered by the
// fixture's MessageBoxAnswers while no nested answers live).
struct DialogLog
{
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    QList<Message> messages;
};

// The main window's command identifiers the workspace and the sidebar fetch.
QList<QByteArray> commandIds();

// The outcome of an open or a save run beside the window, once its future
// has ended (the event loop turning meanwhile, up to 30 s; one that has not
// ended by then gives a reason saying so).
Application::IWorkspace::FileOutcome
finishedFileJob(QFuture<Application::IWorkspace::FileOutcome> const &job);

class Fixture
{
public:
    Fixture();
    ~Fixture();

    Fixture(Fixture const &) = delete;
    Fixture &operator=(Fixture const &) = delete;

    QString settingsFolder() const;
    // A folder for the test's files, removed with the fixture.
    QString folder() const;
    QString path(QString const &fileName) const;

    Pexaro::PexaroApplication *application() const;
    // The registered command, owned by the fixture.
    QAction *command(QByteArray const &id) const;
    DialogLog &dialogs();
    // The fixture's file choosers: they answer every chooser opened while
    // no nested answers live.
    TestSupport::FileChooserAnswers &fileChoosers();
    // The next chooser (of whichever answers take it now, the fixture's or
    // nested ones) answers `path` and, when given, the filter the user
    // picked.
    void answerNextFile(QString const &path, QString const &selectedFilter = QString());

    // A KV-900 added to the meter manager, opened and selected; it is open
    // when this returns (null when it did not open).
    QSharedPointer<Meter::IMeter> addKV900();
    // Adds a KV-900 and captures `count` readings with it into the
    // workspace, one activity at a time: each capture starts once the last
    // activity has ended (a capture started while the last one is still
    // ending would be refused) and counts when the workspace has added its
    // measurement; the last activity has ended when this returns. The
    // manager's timed capture is off, so each capture takes one reading.
    // `prepare`, when given, runs before capture `index` with the simulated
    // meter (to set its source, say). False when a capture did not start,
    // arrive or end within ten seconds.
    bool captureFromKV900(
        Pexaro::ColorimeterWorkspace &workspace, int count,
        std::function<void(Colorimeter::VirtualColorimeter &meter, int index)> const &prepare = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace PexaroTesting
