// The state files the main window keeps between runs, as a user with a
// damaged, foreign or unwritable file meets them: nothing crashes, nothing
// damaged is written over, and the user is told once.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <startup/testing/unwritablesettings.h>
#include <startup/windowplacement.h>

#include <pexarotesting.h>

#include <colorimeter/readings.h>
#include <core/dataserializer.h>
#include <core/statefile.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/shell/actionmanager.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <memory>

#include <QAction>
#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <cmath>

using namespace WindowTesting;

class TestStateFiles : public WindowTest
{
    Q_OBJECT

    std::unique_ptr<HomeWithStandInCharts> m_home;

    // The workspace's real views, for the cases whose files hold their
    // states as the views wrote them.
    void useRealViews() { m_home->charts.useRealViews(); }

private slots:
    void init() { m_home.reset(new HomeWithStandInCharts); }
    void cleanup() { m_home.reset(); }

    // A stored flag comes back. A state file that cannot be used changes
    // nothing: it is kept aside under a ".damaged" name, the user is told
    // once, the manager starts with its defaults and the next quit writes a
    // fresh file beside the kept one.
    void damagedStateFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("allowVirtual");
        QTest::newRow("intact") << "" << false;
        QTest::newRow("wrong magic") << "magic" << true;
        QTest::newRow("truncated") << "truncated" << true;
        QTest::newRow("huge length") << "huge" << true;
        QTest::newRow("header only") << "header" << true;
        QTest::newRow("bit flipped in the state") << "flipped" << true;
        QTest::newRow("bytes of another state") << "foreign" << true;
        QTest::newRow("a folder in its place") << "folder" << true;
    }
    void damagedStateFilesAreKeptAside()
    {
        QFETCH(QString, damage);
        QFETCH(bool, allowVirtual);
        // The intact files, the views' states among them, start without a
        // word.
        if (damage.isEmpty())
            useRealViews();
        {
            VistrelAppMainWindow window(programServices());
            window.application()->meterManager()->setAllowVirtualMeter(false);
            QVERIFY(window.saveState());
        }
        QString const path = data("metermanager.data");
        QByteArray bytes = contentOf(path);
        QVERIFY(bytes.size() > 16);
        if (damage == "magic") {
            bytes[0] = char(bytes[0] ^ 0x5A);
        } else if (damage == "truncated") {
            bytes.chop(3);
        } else if (damage == "huge") {
            // The length of the byte array after the 12-byte header.
            bytes = bytes.left(12) + QByteArray::fromHex("7ffffff0") + bytes.mid(16, 8);
        } else if (damage == "header") {
            bytes = bytes.left(12);
        } else if (damage == "flipped") {
            bytes[20] = char(bytes[20] ^ 0x01);
        } else if (damage == "foreign") {
            bytes = Core::StateFile::compose(0xF9388A7E, QByteArray("not a state"));
        }
        if (damage == "folder") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            QVERIFY(writeFile(path, bytes));
        }

        {
            VistrelAppMainWindow window(programServices());
            QCOMPARE(window.application()->meterManager()->allowVirtualMeter(), allowVirtual);
            QCOMPARE(window.application()
                         ->actionManager()
                         ->action("Varnelle.Meter.Virtual")
                         ->isChecked(),
                     allowVirtual);
            QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
            if (damage.isEmpty()) {
                QVERIFY(shown().isEmpty());
                QVERIFY(window.startupProblems().isEmpty());
                return;
            }
            QCOMPARE(told.size(), 1);
            QCOMPARE(shown().size(), 1);
            QVERIFY2(told.first().box.text.contains(QStringLiteral("metermanager.data.damaged")),
                     qPrintable(told.first().box.text));
            QCOMPARE(told.first().box.icon, QMessageBox::Warning);
            if (damage == "folder")
                QVERIFY(QFileInfo(path + QStringLiteral(".damaged/inside")).isDir());
            else
                QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(window.close());
        }
        // The quit wrote a fresh file; the kept one is as it was.
        QVERIFY(hasMagic(path, 0xF9388A7E));
        if (damage != "folder")
            QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
        clearShown();
        VistrelAppMainWindow again(programServices());
        QVERIFY(shown().isEmpty());
    }

    // A number changed by one bit is caught by the checksum: the reference
    // of Y = 42 is not loaded as another value, and the file is kept.
    void flippedBitInAReferenceIsNoticed()
    {
        {
            VistrelAppMainWindow window(programServices());
            Application::ReferenceManager *references = window.application()->referenceManager();
            QVERIFY(references->addReference(
                Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                    Spectrane::Tristimulus(40.0, 42.0, 44.0), Spectrane::CIE1931_2Degree,
                    QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)))),
                QStringLiteral("Forty-two")));
            QVERIFY(window.close());
        }
        QString const path = data("referencemanager.data");
        QByteArray bytes = contentOf(path);
        // 42.0 as a big-endian double.
        int const at = bytes.indexOf(QByteArray::fromHex("4045000000000000"));
        QVERIFY(at > 0);
        bytes[at + 2] = char(bytes[at + 2] | 0x02);
        QVERIFY(writeFile(path, bytes));

        VistrelAppMainWindow window(programServices());
        QVERIFY(window.application()->referenceManager()->references().isEmpty());
        QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
        QVERIFY(shown().first().box.text.contains(QStringLiteral("checksum")));
        QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
    }

    // A state file that cannot even be set aside (its folder is a file) is
    // never written over by the defaults.
    void stateFileThatCannotBeSetAsideIsNotOverwritten()
    {
        {
            VistrelAppMainWindow window(programServices());
            QVERIFY(window.close());
        }
        QString const path = data("metermanager.data");
        QByteArray bytes = contentOf(path);
        bytes.chop(1);
        QVERIFY(writeFile(path, bytes));
        // A name taken by a folder the renaming cannot replace, for every
        // free name it would try.
        for (int i = 1; i < 1000; ++i)
            QVERIFY(QDir().mkpath(i == 1 ? path + QStringLiteral(".damaged/x")
                                         : path + QStringLiteral(".damaged-%1/x").arg(i)));
        {
            VistrelAppMainWindow window(programServices());
            QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
            QVERIFY(shown().first().box.text.contains(QStringLiteral("not saved over")));
            QVERIFY(window.close());
        }
        QCOMPARE(contentOf(path), bytes);
    }

    // The crash at start: the workspace state was read without
    // a check, so a 33-byte file (a polygon claiming 0x47474769 points) or a
    // 43-byte one (a view list claiming 0x7FFFFFFF items) broke every start.
    // Now the program starts with its default views and says so.
    void damagedWorkspaceStateStartsWithDefaultViews_data()
    {
        QTest::addColumn<QByteArray>("state");
        QByteArray polygon = QByteArray::fromHex("00000001"
                                                 "00000002"
                                                 "0041"
                                                 "00000047"
                                                 "00"
                                                 "47474769");
        polygon += QByteArray(33 - polygon.size(), 'G');
        QByteArray list = QByteArray::fromHex("00000001"
                                              "0000000a"
                                              "00560069006500770073"
                                              "00000009"
                                              "00"
                                              "7fffffff");
        list += QByteArray(43 - list.size(), '\0');
        QTest::newRow("33-byte polygon") << polygon;
        QTest::newRow("43-byte list") << list;
        QTest::newRow("empty") << QByteArray();
    }
    void damagedWorkspaceStateStartsWithDefaultViews()
    {
        QFETCH(QByteArray, state);
        QString const path = data("workspaces/Colorimeter.Workspace.data");
        {
            VistrelAppMainWindow window(programServices());
            workspaceOf(&window)->switchView(3);
            QVERIFY(window.close());
        }
        QVERIFY(writeFile(path, workspaceStateFile(state)));
        VistrelAppMainWindow window(programServices());
        QCOMPARE(workspaceOf(&window)->currentViewIndex(), 0);
        QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
        QVERIFY2(shown().first().box.text.contains(QStringLiteral("Colorimeter.Workspace.data")),
                 qPrintable(shown().first().box.text));
        QCOMPARE(contentOf(path + QStringLiteral(".damaged")), workspaceStateFile(state));
    }

    // One view's saved state that cannot be read: the workspace starts as it
    // would without the file, which is kept aside and named instead of being
    // written over at the next quit.
    void damagedViewStateIsReported()
    {
        // A real view refuses the bytes that are not its state.
        useRealViews();
        QString const path = data("workspaces/Colorimeter.Workspace.data");
        QByteArray state;
        QString damagedView;
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            workspace->switchView(3);
            QVariantMap map;
            QDataStream in(workspace->saveState());
            in.setVersion(QDataStream::Qt_4_8);
            in >> map;
            QVariantMap views = map.value(QStringLiteral("Views")).toMap();
            QVERIFY(views.size() > 1);
            damagedView = views.firstKey();
            views.insert(damagedView, QByteArray("not a view state"));
            map.insert(QStringLiteral("Views"), views);
            QDataStream out(&state, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            out << map;
            QVERIFY(window.close());
        }
        QVERIFY(writeFile(path, workspaceStateFile(state)));
        VistrelAppMainWindow window(programServices());
        QCOMPARE(workspaceOf(&window)->currentViewIndex(), 0);
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(QStringLiteral("Colorimeter.Workspace.data")),
                 qPrintable(told.first().box.text));
        QCOMPARE(contentOf(path + QStringLiteral(".damaged")), workspaceStateFile(state));
    }

    // A data folder and a settings file that cannot be written are reported
    // at the start; the quit that cannot save says so too.
    void unwritableLocationsAreReported()
    {
        // A file where the folders would have to be: nothing can be made
        // there, whoever runs the test.
        QString const blocker = m_home->filePath(QStringLiteral("blocker"));
        QVERIFY(writeFile(blocker, "a file, not a folder"));
        qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           blocker + QStringLiteral("/config"));
        VistrelAppMainWindow window(programServices());
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(QStringLiteral("data folder"))
                     && told.first().box.text.contains(QStringLiteral("settings file")),
                 qPrintable(told.first().box.text));
        clearShown();
        QVERIFY(window.close());
        QList<Shown> const quit = shownWithTitle(QStringLiteral("Saving Settings"));
        QCOMPARE(quit.size(), 1);
        QVERIFY(quit.first().box.text.contains(QStringLiteral("could not be")));
    }

    // Settings that cannot be written when the program quits (their folder
    // or the whole home read-only, a full disk) are named in the quit's box,
    // as the companion programs name them, and the file that was there
    // stays.
    void unwritableSettingsAreToldAtQuit_data() { Testing::addUnwritableSettingsRows(); }
    void unwritableSettingsAreToldAtQuit()
    {
        QFETCH(QString, condition);
        Testing::QuitSettings settings(condition, m_home->path());
        QVERIFY(settings.isReady());
        VistrelAppMainWindow window(programServices());
        QVERIFY(shown().isEmpty());
        // The window's place is among the settings the quit writes.
        window.move(230, 140);
        QVERIFY(settings.makeUnwritable());
        QVERIFY(window.close());
        QVERIFY(settings.keptEarlierFile());
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saving Settings"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(settings.shownPath()),
                 qPrintable(told.first().box.text));
    }

    // The settings file is checked like the state files: a damaged one is
    // kept aside and named in the start's box, and the quit writes a fresh
    // one without a word; a hand-written file with comments the settings
    // store drops is written, and the quit says what was left out; a file
    // that could be neither used nor set aside is not written, and the
    // quit says so. Nothing here says "could not be written" for a file
    // that was written.
    void settingsFileIsKeptLikeTheStateFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("atStart");
        QTest::addColumn<QString>("atQuit");
        QTest::newRow("intact") << "intact" << QString() << QString();
        QTest::newRow("random bytes") << "random"
                                      << "Vistrel App.ini.damaged" << QString();
        QTest::newRow("truncated") << "truncated"
                                   << "Vistrel App.ini.damaged" << QString();
        QTest::newRow("comments written by hand") << "comments" << QString() << "left out";
        QTest::newRow("neither usable nor set aside") << "stuck"
                                                      << "stays as it is"
                                                      << "were not saved";
    }
    void settingsFileIsKeptLikeTheStateFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, atStart);
        QFETCH(QString, atQuit);
        QByteArray const written("[MainWindow]\npos=@Point(210 220)\nsize=@Size(810 620)\n");
        QString path = QSettings().fileName();
        QByteArray bytes = written;
        if (kind == "random") {
            bytes = QByteArray::fromHex("00ff13a7c2e50b9971"
                                        "3d5a0c88f01b");
        } else if (kind == "truncated") {
            bytes = written.left(30);
        } else if (kind == "comments") {
            bytes = "# the bench's window\n" + written;
        } else if (kind == "stuck") {
            // A name so long that ".damaged" cannot be added to it.
            QCoreApplication::setApplicationName(QString(248, QLatin1Char('v')));
            path = Startup::SettingsFile::programPath();
            bytes = QByteArray("not\0settings", 12);
        }
        QVERIFY(writeFile(path, bytes));
        Startup::SettingsFile::guard();
        if (kind == "stuck")
            QCoreApplication::setApplicationName(QStringLiteral("Vistrel App"));
        {
            VistrelAppMainWindow window(programServices());
            QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
            if (atStart.isEmpty()) {
                QVERIFY(told.isEmpty());
            } else {
                QCOMPARE(told.size(), 1);
                QVERIFY2(told.first().box.text.contains(atStart),
                         qPrintable(told.first().box.text));
            }
            clearShown();
            QVERIFY(window.close());
            QList<Shown> const quit = shownWithTitle(QStringLiteral("Saving Settings"));
            if (atQuit.isEmpty()) {
                QVERIFY2(quit.isEmpty(), qPrintable(quit.value(0).box.text));
            } else {
                QCOMPARE(quit.size(), 1);
                QVERIFY2(quit.first().box.text.contains(atQuit), qPrintable(quit.first().box.text));
                QVERIFY(!quit.first().box.text.contains(QStringLiteral("could not be written")));
            }
        }
        if (kind == "stuck") {
            QCOMPARE(contentOf(path), bytes);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                               m_home->filePath(QStringLiteral("config")));
            QFile::remove(path);
            QVERIFY(Startup::SettingsFile::guard());
            return;
        }
        if (!atStart.isEmpty())
            QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
        // The window's place as this session left it, in a file that reads.
        QVERIFY(contentOf(path).contains("@Point("));
        QCOMPARE(Startup::SettingsFile::check(path), Startup::SettingsFile::Usable);
    }

    // A place in the settings file that is none (a position far off any
    // screen, a size of 0 x 0) opens the window at the first start's size,
    // its frame inside the free area of the screen; it opened as a speck
    // at 32767,32767 on a 1366 x 768 screen.
    void farOffPlaceOpensOnTheScreen()
    {
        QVERIFY(writeFile(QSettings().fileName(),
                          "[MainWindow]\npos=@Point(100000 100000)\nsize=@Size(0 0)\n"));
        Startup::SettingsFile::guard();
        VistrelAppMainWindow window(programServices());
        QCOMPARE(window.size(),
                 VistrelAppMainWindow::fitOnScreen(QRect(200, 200, 800, 600)).size());
        // As the program shows it: placed again once its frame is known.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Startup::placeOnScreen(&window);
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        QVERIFY(window.close());
    }

    // The file-size limit stands for a full disk at quit: a state file that
    // does not fit keeps its earlier contents byte for byte and is named in
    // a message; the ones that fit are written.
    void quitOnAFullDiskKeepsTheOldStateFiles()
    {
        {
            VistrelAppMainWindow window(programServices());
            // Spectral references make the reference library larger than
            // the limit.
            QVector<double> values(401);
            for (int j = 0; j < values.size(); ++j)
                values[j] = std::sin(j * 0.017) + 1.5;
            for (int i = 0; i < 3; ++i)
                QVERIFY(window.application()->referenceManager()->addReference(
                    Meter::IReadingPtr(new Colorimeter::SpectralReading(
                        Spectrane::Spectrum(380.0, 780.0, 1.0, values),
                        QDateTime(QDate(2021, 3, 4), QTime(5, 6, i)))),
                    QStringLiteral("Lamp %1").arg(i)));
            QVERIFY(window.close());
        }
        QByteArray const references = contentOf(data("referencemanager.data"));
        QVERIFY(references.size() > 4096);
        VistrelAppMainWindow window(programServices());
        QCOMPARE(window.application()->referenceManager()->references().size(), 3);
        window.application()->meterManager()->setAllowVirtualMeter(false);
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QVERIFY(window.close());
        }
        QCOMPARE(contentOf(data("referencemanager.data")), references);
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saving Settings"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(QStringLiteral("referencemanager.data")),
                 qPrintable(told.first().box.text));
        QVERIFY(!told.first().box.text.contains(QStringLiteral("metermanager.data")));
        QVERIFY(
            QDir(data(QString())).entryList({ "*.data.*" }, QDir::Files | QDir::Hidden).isEmpty());
        // The references are all there at the next start, and what fitted
        // was written: the small meter state holds the new flag.
        clearShown();
        VistrelAppMainWindow again(programServices());
        QVERIFY(shown().isEmpty());
        QCOMPARE(again.application()->referenceManager()->references().size(), 3);
        QVERIFY(!again.application()->meterManager()->allowVirtualMeter());
    }
};

VISTREL_TEST(TestStateFiles)
#include "tst_statefiles.moc"
