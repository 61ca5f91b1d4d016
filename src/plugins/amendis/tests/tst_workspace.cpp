/*
 * Drives the correction-factors application and workspace through their public calls, with a
 * TestApplication standing in for the host. The workspace tests each build their own host and
 * workspace and write to their own temporary folder, so they do not depend on each other's order.
 * What a mode holds is read through heldBy() and compared by pointer with the workspace's own
 * archive. Only the HOME variable and one QSettings key reach beyond a single test, and both are
 * put back before the checks that follow them.
 */
#include "amendistesting.h"

#include <amendis/amendis.h>
#include <amendis/correctionfactorsapplication.h>
#include <amendis/factorsworkspace/configurationmode.h>
#include <amendis/factorsworkspace/correctionfactorsmode.h>
#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factorsworkspace/correctionfactorsworkspace.h>

#include <tovani/archive/kvarchive.h>

#include <corvane/shell/actionmanager.h>
#include <corvane/shell/imode.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace AmendisTesting;
using Amendis::CorrectionFactorsApplication;
using Amendis::CorrectionFactorsWorkspace;

namespace {

// The cast goes sideways from the mode's own type to the holder interface. A mode number without a
// mode and a mode that holds no archives both give a null pointer, as does a holder with nothing
// open. A null result therefore proves a closed mode only after the same mode has been seen
// holding an archive.
QSharedPointer<Colorimeter::IColorimeterArchive> heldBy(CorrectionFactorsWorkspace &workspace,
                                                        int mode)
{
    auto *holder = dynamic_cast<ContainsColorimeterArchive *>(workspace.mode(mode));
    return holder ? holder->archive() : QSharedPointer<Colorimeter::IColorimeterArchive>();
}

} // namespace

// The plug-in entry, the application object a stand-alone program would
// hold, and the correction-factors workspace that opens an archive into its
// two modes.
class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void entryRegistersNothing()
    {
        Amendis::Internal::Amendis entry;
        // A marker instead of an empty string: it shows that a successful initialize() does not
        // even clear the error text.
        QString error = QStringLiteral("untouched");
        QVERIFY(entry.initialize({ "--any", "argument" }, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    // Its three managers and null for the others.
    void applicationHoldsThreeManagers()
    {
        // On the heap so that it can be destroyed before the second application is built within
        // the same test.
        auto *first = new CorrectionFactorsApplication;
        QVERIFY(first->actionManager() && first->meterManager() && first->workspaceManager());
        QVERIFY(!first->referenceManager() && !first->lightSourceManager()
                && !first->colorProfileManager() && !first->activityManager()
                && !first->measurementManager() && !first->userCorrectionManager()
                && !first->colorFilterManager() && !first->loggingManager() && !first->daqManager()
                && !first->lampManager() && !first->editorManager()
                && !first->settings(QSettings::UserScope));
        QVERIFY(!first->canCapture());
        // Called although canCapture() is false; it has to return without doing harm.
        first->capture();
        delete first;
        // Another one builds managers of its own.
        CorrectionFactorsApplication second;
        QVERIFY(second.actionManager());
    }

    // The configuration folder: "Brenvale" in the documents folder; without
    // a documents folder the program's own per-user data folder, never one
    // at the root of the file system.
    void configurationStorage()
    {
        QTemporaryDir home;
        // HOME belongs to the whole process, so the old value is kept for the tests that run
        // later.
        QByteArray const previous = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Asked before Documents is created below. The order matters, because the same call has to
        // answer for a home without that folder first and for one with it afterwards.
        QString const missing = CorrectionFactorsApplication::defaultConfigurationStorage();
        // Worked out while HOME still points at the temporary folder; after the restore it would
        // name the real user's data folder.
        QString const dataFolder
            = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QDir().mkpath(home.filePath("Documents"));
        QString const present = CorrectionFactorsApplication::defaultConfigurationStorage();
        // Restored ahead of the checks, since a failing check returns from the function at once
        // and would leave HOME changed.
        qputenv("HOME", previous);
        QCOMPARE(present, home.filePath("Documents/Brenvale"));
        // An empty documents path with "/Brenvale" appended would give exactly this folder at the
        // root.
        QVERIFY2(missing != QStringLiteral("/Brenvale"), qPrintable(missing));
        QCOMPARE(missing, dataFolder);
        QVERIFY(missing.startsWith(home.path()));

        // The setting names another folder; the application keeps it.
        QSettings().setValue("ConfigurationDefaultPath", home.filePath("configs"));
        CorrectionFactorsApplication application;
        // Removed before the comparison, so a failure cannot leave the key behind. The comparison
        // also shows that the application took the path while it was being constructed and does
        // not look it up again.
        QSettings().remove("ConfigurationDefaultPath");
        QCOMPARE(application.namedPath(CorrectionFactorsApplication::configurationStorageName()),
                 home.filePath("configs"));
    }

    // Two modes, the first current and its command checked; a host without
    // the mode commands gets the workspace's, a host with them keeps its
    // own.
    void modesAndTheirCommands()
    {
        TestApplication application;
        QAction save(QStringLiteral("Save"));
        application.actionManager()->registerAction(&save, "Varnelle.File.Save");
        // Registered before the workspace exists, so the workspace finds one of its two mode
        // commands already taken. Both actions are declared outside the inner block and outlive
        // the workspace.
        QAction hostFactors(QStringLiteral("Factors"));
        application.actionManager()->registerAction(&hostFactors, "Correction.Mode.Factors");
        {
            // The inner block ends the workspace's life while the host lives on, which lets the
            // checks after it see what the destructor left registered.
            CorrectionFactorsWorkspace workspace(&application);
            QVERIFY(!save.isVisible());
            QCOMPARE(workspace.identifier(), QByteArray("CorrectionFactors.Workspace"));
            QCOMPARE(workspace.modeCount(), 2);
            QVERIFY(dynamic_cast<Amendis::CorrectionFactorsMode *>(workspace.currentMode()));
            QVERIFY(dynamic_cast<Amendis::ConfigurationMode *>(workspace.mode(1)));
            // Valid mode numbers are 0 and 1; the first one past the end gives null.
            QVERIFY(!workspace.mode(2));
            QAction *factors = application.actionManager()->action("Correction.Mode.Factors");
            QAction *configuration
                = application.actionManager()->action("Correction.Mode.Configuration");
            QCOMPARE(factors, &hostFactors);
            QVERIFY(configuration);
            // The host's action was created as a plain QAction, which is not checkable, so the
            // workspace must have made it checkable and checked it.
            QVERIFY(factors->isCheckable() && factors->isChecked());
            QVERIFY(configuration->isCheckable() && !configuration->isChecked());

            // Both directions are covered: triggering the command has to change the mode, and
            // changing the mode in code has to move the check mark.
            configuration->trigger();
            QCOMPARE(workspace.currentMode(), workspace.mode(1));
            QVERIFY(configuration->isChecked() && !factors->isChecked());
            workspace.switchMode(0);
            QCOMPARE(workspace.currentMode(), workspace.mode(0));
            QVERIFY(factors->isChecked() && !configuration->isChecked());

            QVERIFY(!workspace.canClose());
            QVERIFY(!workspace.isModified());
            QVERIFY(!workspace.isPackage());
        }
        // The workspace took back the command it registered.
        QVERIFY(!application.actionManager()->action("Correction.Mode.Configuration"));
        QCOMPARE(application.actionManager()->action("Correction.Mode.Factors"), &hostFactors);
    }

    // A packed archive and an item folder open into both modes; a failed
    // open after a good one keeps the first archive with the modes, and the
    // status bar says "File: None" and why.
    void openingArchives()
    {
        QTemporaryDir dir;
        QString const packed = fixtureArchive(dir.path());
        ArchiveFixture::writeFiles(dir.filePath("items"),
                                   ArchiveFixture::fullSet("610SN42", false));
        QVERIFY(!packed.isEmpty());
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        QStatusBar *status = workspace.statusBar();
        QCOMPARE(status->objectName(), QStringLiteral("correctionStatus"));

        QVERIFY(workspace.open(packed, nullptr, false));
        QCOMPARE(workspace.archivePath(), packed);
        QCOMPARE(status->currentMessage(), QStringLiteral("File: %1").arg(packed));
        // This shared pointer keeps the first archive alive to the end of the test. A later
        // archive therefore cannot reuse its address, which makes the pointer comparisons below
        // reliable.
        auto const first = workspace.archive();
        QVERIFY(first);
        QVERIFY(first->isPacked());
        QVERIFY(!workspace.isPackage());
        QCOMPARE(heldBy(workspace, 0), first);
        QCOMPARE(heldBy(workspace, 1), first);
        auto *mode = dynamic_cast<Amendis::CorrectionFactorsMode *>(workspace.mode(0));
        QCOMPARE(mode->navigator()->model()->rowCount(), 4); // photometric .. dark

        QFile damaged(dir.filePath("damaged.archive"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Starts with the signature of a zip entry header, but no zip structure follows. The space
        // after \x04 also ends the hex escape.
        damaged.write("PK\x03\x04 not a zip");
        // Closing flushes the bytes to disk before the workspace reads the file.
        damaged.close();
        QString error = QStringLiteral("untouched");
        QVERIFY(!workspace.open(damaged.fileName(), &error, false));
        // After a failed open the path and the archive part ways: the path is empty while
        // archive() still returns the earlier one. Code that needs to know whether an archive is
        // held must ask archive(), not the path.
        QVERIFY(workspace.archivePath().isEmpty());
        QVERIFY2(status->currentMessage().startsWith(QStringLiteral("File: None  ")),
                 qPrintable(status->currentMessage()));
        QVERIFY2(status->currentMessage().contains("damaged.archive is not a readable zip archive"),
                 qPrintable(status->currentMessage()));
        QCOMPARE(workspace.archive(), first);
        QCOMPARE(heldBy(workspace, 0), first);
        QCOMPARE(heldBy(workspace, 1), first);
        QCOMPARE(mode->navigator()->model()->rowCount(), 4);

        // An item folder.
        QVERIFY(workspace.open(dir.filePath("items"), nullptr, false));
        QVERIFY(!workspace.archive()->isPacked());
        QVERIFY(workspace.archive() != first);
        QCOMPARE(heldBy(workspace, 1), workspace.archive());

        // Saving packed; without an archive nothing.
        QVERIFY(workspace.save(dir.filePath("copy/610SN42.archive"), &error));
        // Read back through a fresh archive object, so the check rests on the written file and not
        // on what the workspace has in memory.
        QVERIFY(newArchive()->open(dir.filePath("copy/610SN42.archive")));

        // Closing gives the modes nothing and keeps the status.
        QString const shown = status->currentMessage();
        // The modes held archives up to here, so the null results now show that close() took them
        // away.
        workspace.close();
        QVERIFY(!heldBy(workspace, 0) && !heldBy(workspace, 1));
        QCOMPARE(status->currentMessage(), shown);
        QVERIFY(workspace.archivePath().isEmpty());
        QVERIFY(!workspace.save(dir.filePath("none.archive"), &error));
        // Opened again so that reset() has an archive to drop.
        QVERIFY(workspace.open(packed, nullptr, false));
        workspace.reset();
        QVERIFY(!workspace.archive());
    }

    // A save the driver cannot complete says why.
    void failedSaveSaysWhy()
    {
        QTemporaryDir dir;
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        QVERIFY(workspace.open(fixtureArchive(dir.path()), nullptr, false));
        QString error;
        // A plain file stands where the save needs a folder, so blocker/x.archive cannot be
        // created. Unlike a write-protected folder, this also fails for a user with full rights.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!workspace.save(dir.filePath("blocker/x.archive"), &error));
        QVERIFY2(error.contains("x.archive cannot be written"), qPrintable(error));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file.
VISTREL_TEST(TestWorkspace)
#include "tst_workspace.moc"
