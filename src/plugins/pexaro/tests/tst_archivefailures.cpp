#include "pexarotesting.h"
#include "scopedstandincharts.h"
#include "testing_archives.h"

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iview.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/workspacedialogs.h>
#include <pexaro/core/zipdataserializer.h>
#include <pexaro/views/common/viewstate.h>

#include <colorimeter/readings.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/dialoganswers.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace Pexaro;
using namespace ArchiveTesting;

namespace {

QByteArray archiveFailuresContentOf(QString const &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved state of the CRI view: its page and whether its list shows.
QByteArray archiveFailuresCriState(int mode, bool list)
{
    QVariantMap map;
    map.insert(QStringLiteral("CRIViewMode"), Pexaro::Internal::ViewState::shortValue(mode));
    map.insert(QStringLiteral("IsDataViewVisible"),
               Pexaro::Internal::ViewState::shortValue(list ? 1 : 0));
    return Pexaro::Internal::ViewState::write(map);
}

QStringList archiveFailuresNames(Application::MeasurementProject const &project)
{
    QStringList list;
    for (Application::IMeasurementPtr const &m : project.measurements())
        list << m->name();
    return list;
}

QAtomicInt bufferSeekWarnings;

// Whether a button of the dialog shows: a progress dialog's Cancel.
bool archiveFailuresShowsAButton(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (!button->isHidden())
            return true;
    return false;
}

void countBufferSeekWarnings(QtMsgType, QMessageLogContext const &, QString const &message)
{
    if (message.contains(QStringLiteral("seek")))
        bufferSeekWarnings.fetchAndAddRelaxed(1);
}

} // namespace

// What the workspace does with archives it cannot use, readings it cannot
// finish and saves that cannot be completed: it changes nothing, keeps the
// file that was there and says why.
class TestArchiveFailures : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
    // An archive of one measurement "S" whose CRI view shows page 0 and its
    // list.
    QString m_good;
    std::unique_ptr<PexaroTesting::ScopedStandInCharts> m_charts;
    // The CRI view's place in the workspace's view table.
    static constexpr int criViewIndex = 5;

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        m_fixture.reset(new PexaroTesting::Fixture);
        m_good = m_fixture->path("good.pexa");
        ColorimeterWorkspace source(m_fixture->application());
        source.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              7.0, Spectrane::CIE1931_2Degree, QDateTime())),
                          QStringLiteral("S"));
        QVERIFY(source.view("CRI", 0)->restoreState(archiveFailuresCriState(0, true)));
        QString error;
        QVERIFY(source.save(m_good, &error));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    // The cases look at the measurements, the modified flag and the CRI
    // view's state: stand-ins for the other charts spare building them for
    // every workspace. The Data view stays, the one the workspace takes its
    // insert settings from.
    void init() { m_charts.reset(new PexaroTesting::ScopedStandInCharts({ criViewIndex })); }
    void cleanup()
    {
        Pexaro::workspaceDialogs() = Pexaro::defaultWorkspaceDialogs();
        m_charts.reset();
    }

    // An archive this program cannot use changes nothing and says why: the
    // measurements on screen, the views and the modified flag stay, so Quit
    // still asks to save them. Only a missing views entry is no reason to
    // refuse: the measurements open and the views keep their states.
    void unusableArchives_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QByteArray("missing") << "does not exist";
        QTest::newRow("not a zip") << QByteArray("text") << "not a readable archive";
        QTest::newRow("truncated") << QByteArray("truncated") << "not a readable archive";
        QTest::newRow("a folder") << QByteArray("folder") << "is a folder";
        QTest::newRow("a pipe") << QByteArray("fifo") << "a pipe";
        QTest::newRow("measurements of version 2")
            << QByteArray("version2") << "made by a newer version";
        QTest::newRow("measurements of version 0")
            << QByteArray("version0") << "of a version this program does not read";
        QTest::newRow("views entry only") << QByteArray("viewsonly") << "holds no measurements";
        QTest::newRow("entries swapped") << QByteArray("swapped") << "holds no measurements";
        QTest::newRow("upper-case names") << QByteArray("uppercase") << "holds no measurements";
        QTest::newRow("../measurements.data only")
            << QByteArray("parent") << "holds no measurements";
        QTest::newRow("measurements without a project")
            << QByteArray("noproject") << "holds no measurements";
        QTest::newRow("views entry beyond its bound") << QByteArray("hugeviews") << "too large";
        // A spectrum said to start at 2.7e84 nm was never measured: turned
        // into a whole number of nanometres for a label, it was undefined.
        QTest::newRow("spectrum at 2.7e84 nm")
            << QByteArray("farspectrum") << "the spectrum of \"Far\" lies outside 0 to 100000 nm";
        QTest::newRow("no views entry") << QByteArray("noviews") << QString();
    }

    void unusableArchives()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, reason);
        PexaroTesting::Fixture &fixture = *m_fixture;
        QString const &good = m_good;
        QByteArray const measurements = entryOf(good, "measurements.data");
        QByteArray const views = entryOf(good, "views.data");
        QCOMPARE(measurements.left(8), QByteArray::fromHex("e71a7c5a00000001"));
        QCOMPARE(views.left(8), QByteArray::fromHex("c4c8559700000001"));
        auto withVersion = [&](int version) {
            QByteArray bytes = measurements;
            bytes[7] = char(version);
            return bytes;
        };

        QString file = fixture.path(QString::fromLatin1(kind) + QStringLiteral(".pexa"));
        if (kind == "missing") {
            file = fixture.path("absent.pexa");
        } else if (kind == "text") {
            QVERIFY(writeFile(file, "no archive at all"));
        } else if (kind == "truncated") {
            QVERIFY(writeFile(
                file,
                archiveFailuresContentOf(good).left(archiveFailuresContentOf(good).size() / 2)));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "version2") {
            QVERIFY(writeZip(file,
                             { { "measurements.data", withVersion(2) }, { "views.data", views } }));
        } else if (kind == "version0") {
            QVERIFY(writeZip(file, { { "measurements.data", withVersion(0) } }));
        } else if (kind == "viewsonly") {
            QVERIFY(writeZip(file, { { "views.data", views } }));
        } else if (kind == "swapped") {
            QVERIFY(
                writeZip(file, { { "measurements.data", views }, { "views.data", measurements } }));
        } else if (kind == "uppercase") {
            QVERIFY(
                writeZip(file, { { "MEASUREMENTS.DATA", measurements }, { "VIEWS.DATA", views } }));
        } else if (kind == "parent") {
            QVERIFY(writeZip(file, { { "../measurements.data", measurements } }));
        } else if (kind == "noproject") {
            ZipDataSerializer archive(file);
            QVariantMap map;
            map.insert(QStringLiteral("SerializationContext"), QVariant());
            QVERIFY(
                archive.openForWriting(QStringLiteral("measurements.data"), int(0xE71A7C5A), 1));
            QVERIFY(archive.writeVariantMap(map));
            QVERIFY(archive.commit());
        } else if (kind == "hugeviews") {
            // Nothing a view keeps comes near 17 MB; zeros pack small.
            QVERIFY(writeZip(file,
                             { { "measurements.data", measurements },
                               { "views.data", views + QByteArray(17 << 20, '\0') } }));
        } else if (kind == "farspectrum") {
            ColorimeterWorkspace source(fixture.application());
            source.addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(2.7e84, 3e84, 1e83, { 1.0, 2.0, 3.0, 4.0 }), QDateTime())),
                QStringLiteral("Far"));
            QString saveError;
            QVERIFY2(source.save(file, &saveError), qPrintable(saveError));
        } else if (kind == "noviews") {
            QVERIFY(writeZip(file, { { "measurements.data", measurements } }));
        }

        ColorimeterWorkspace workspace(fixture.application());
        workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                 3.0, Spectrane::CIE1931_2Degree, QDateTime())),
                             QStringLiteral("Kept"));
        Application::IView *cri = workspace.view("CRI", 0);
        QVERIFY(cri->restoreState(archiveFailuresCriState(1, false)));
        QVERIFY(workspace.isModified());
        QString error;
        QElapsedTimer clock;
        clock.start();
        bool const opened = workspace.open(file, &error, false);
        // A pipe is not waited on.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        if (reason.isEmpty()) {
            QVERIFY2(opened, qPrintable(error));
            QVERIFY(!workspace.isModified());
            QCOMPARE(cri->saveState(), archiveFailuresCriState(1, false));
            QCOMPARE(archiveFailuresNames(*workspace.project()), QStringList { "S" });
            return;
        }
        QVERIFY(!opened);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(workspace.isModified());
        QCOMPARE(cri->saveState(), archiveFailuresCriState(1, false));
        QCOMPARE(archiveFailuresNames(*workspace.project()), QStringList { "Kept" });
        QVERIFY(!workspace.isLoading());
    }

    // A directory naming an entry past the end of the archive is refused
    // with its reason, and quietly: the archive held in memory is never
    // asked for a position beyond its end, which prints a warning per seek.
    void entryBeyondTheEndIsRefusedQuietly()
    {
        QByteArray bytes = contentOf(m_good);
        int const header = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(header > 0);
        // The central directory header's offset of the local header.
        quint32 const past = quint32(bytes.size() + 4096);
        for (int i = 0; i < 4; ++i)
            bytes[header + 42 + i] = char((past >> (8 * i)) & 0xFF);
        QString const file = m_fixture->path("beyond.pexa");
        QVERIFY(writeFile(file, bytes));

        ColorimeterWorkspace workspace(m_fixture->application());
        QString error;
        bufferSeekWarnings = 0;
        QtMessageHandler const previous = qInstallMessageHandler(&countBufferSeekWarnings);
        bool const opened = workspace.open(file, &error, false);
        qInstallMessageHandler(previous);
        QVERIFY(!opened);
        QVERIFY(!error.isEmpty());
        QCOMPARE(bufferSeekWarnings.loadRelaxed(), 0);
    }

    // Cancelling the progress dialog of an open beside the window stops the
    // reading: nothing changes, and no reason is given, for the user asked
    // for it.
    void cancelledOpenChangesNothing()
    {
        PexaroTesting::Fixture fixture;
        QString const file = fixture.path("readings.pexa");
        {
            ColorimeterWorkspace source(fixture.application());
            source.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                  7.0, Spectrane::CIE1931_2Degree, QDateTime())),
                              QStringLiteral("Saved"));
            QString error;
            QVERIFY(source.save(file, &error));
        }
        static QPointer<QProgressDialog> seen;
        seen = nullptr;
        Pexaro::workspaceDialogs().watchProgress = [](QProgressDialog *dialog) {
            seen = dialog;
            auto *cancel = dialog->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            cancel->click();
        };
        ColorimeterWorkspace workspace(fixture.application());
        workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                 3.0, Spectrane::CIE1931_2Degree, QDateTime())),
                             QStringLiteral("Kept"));
        Application::IWorkspace::FileOutcome const cancelled
            = PexaroTesting::finishedFileJob(workspace.startOpen(file, false));
        QVERIFY(!cancelled.done);
        QVERIFY(cancelled.error.isEmpty());
        QCOMPARE(archiveFailuresNames(*workspace.project()), QStringList { "Kept" });
        QVERIFY(workspace.isModified());
        QVERIFY(seen.isNull()); // the dialog went with the reading

        // Without a cancel the same file opens. With no delay its progress
        // dialog shows at once: opened beside the window through the
        // dialog seam (not run to its end), titled, with its Cancel, and
        // gone with the reading.
        Pexaro::workspaceDialogs().watchProgress = [](QProgressDialog *) {};
        Pexaro::workspaceDialogs().progressDelay = 0;
        {
            TestSupport::DialogAnswers dialogs;
            bool cancellable = false;
            dialogs.onOpened([&cancellable](QDialog *dialog) {
                cancellable = archiveFailuresShowsAButton(dialog);
            });
            Application::IWorkspace::FileOutcome const opened
                = PexaroTesting::finishedFileJob(workspace.startOpen(file, false));
            QVERIFY2(opened.done, qPrintable(opened.error));
            QCOMPARE(dialogs.count(), 1);
            QVERIFY(!dialogs.last().run);
            QCOMPARE(dialogs.last().className, QByteArray("QProgressDialog"));
            QCOMPARE(dialogs.last().objectName, QStringLiteral("ArchiveProgress"));
            QCOMPARE(dialogs.last().title, QStringLiteral("Opening Workspace"));
            QVERIFY(cancellable);
            QVERIFY(dialogs.last().dialog.isNull());
        }
        QCOMPARE(archiveFailuresNames(*workspace.project()), QStringList { "Saved" });
    }

    // A save beside the window that takes longer than the progress delay
    // shows its progress dialog (titled, without a Cancel, since the archive
    // is written aside and put in place whole) as an open does: with the
    // delay set to 0 every save is such a save, whatever the machine's
    // speed. The file then holds every one of 20,000 measurements, in order.
    void largeSaveShowsItsProgress()
    {
        int const count = 20000;
        PexaroTesting::Fixture fixture;
        QString const file = fixture.path("large.pexa");
        ColorimeterWorkspace source(fixture.application());
        QList<Meter::IReadingPtr> readings;
        for (int i = 0; i < count; ++i)
            readings << Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                double(i + 1), Spectrane::CIE1931_2Degree, QDateTime()));
        source.addReadings(readings);
        QCOMPARE(source.project()->count(), count);
        QVERIFY(source.isModified());

        Pexaro::workspaceDialogs().progressDelay = 0;
        QString error;
        {
            // Opened beside the window through the dialog seam, and looked
            // at as it is shown.
            TestSupport::DialogAnswers dialogs;
            bool cancellable = true;
            dialogs.onOpened([&cancellable](QDialog *dialog) {
                cancellable = archiveFailuresShowsAButton(dialog);
            });
            Application::IWorkspace::FileOutcome const saved
                = PexaroTesting::finishedFileJob(source.startSave(file));
            QVERIFY2(saved.done, qPrintable(saved.error));
            QCOMPARE(dialogs.count(), 1);
            QVERIFY(!dialogs.last().run);
            QCOMPARE(dialogs.last().className, QByteArray("QProgressDialog"));
            QCOMPARE(dialogs.last().title, QStringLiteral("Saving Workspace"));
            QVERIFY(!cancellable);
            QVERIFY(dialogs.last().dialog.isNull()); // the dialog went with the save
        }
        QVERIFY(!source.isModified());

        ColorimeterWorkspace opened(fixture.application());
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        Application::IMeasurementList const measurements = opened.project()->measurements();
        QCOMPARE(measurements.size(), count);
        for (int i : { 0, 1, count / 2, count - 1 }) {
            auto const measurement
                = qSharedPointerObjectCast<Application::Measurement>(measurements.at(i));
            QVERIFY(measurement);
            auto const *reading = dynamic_cast<Colorimeter::ITristimulusReading const *>(
                measurement->reading().data());
            QVERIFY(reading);
            QCOMPARE(reading->tristimulus(Spectrane::CIE1931_2Degree).Y(), double(i + 1));
        }
    }

    // A zip whose directory makes the reader step through a few bytes at a
    // time (an extra field of 65,535 bytes) is read from memory: an open
    // costs no more than a plain one, not a second of system calls.
    void archiveIsReadFromMemory()
    {
        PexaroTesting::Fixture fixture;
        QString const file = fixture.path("extra.pexa");
        {
            ColorimeterWorkspace source(fixture.application());
            source.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                  7.0, Spectrane::CIE1931_2Degree, QDateTime())),
                              QStringLiteral("S"));
            QString error;
            QVERIFY(source.save(file, &error));
        }
        QByteArray bytes = archiveFailuresContentOf(file);
        // The central directory's first record: its extra-field length.
        int const record = bytes.indexOf(QByteArray::fromHex("504b0102"));
        QVERIFY(record > 0);
        bytes[record + 30] = char(0xFF);
        bytes[record + 31] = char(0xFF);
        QVERIFY(writeFile(file, bytes));
        ColorimeterWorkspace workspace(fixture.application());
        QElapsedTimer clock;
        clock.start();
        QString error;
        workspace.open(file, &error, false);
        qint64 const elapsed = clock.elapsed();
        // Read through the file, the same bytes took one to one and a half
        // seconds in an optimized build.
        QVERIFY2(elapsed < 700, qPrintable(QString::number(elapsed)));
    }

    // Under a file-size limit of 4,096 bytes (as on a full disk) a save
    // that does not fit fails with the system's reason and the archive that
    // was there stays byte for byte, the workspace still modified; one that
    // fits is saved.
    void saveUnderFileSizeLimit_data()
    {
        QTest::addColumn<int>("spectra");
        QTest::addColumn<bool>("fits");
        QTest::newRow("no measurements") << 0 << true;
        QTest::newRow("5 spectra") << 5 << false;
        QTest::newRow("60 spectra") << 60 << false;
        // More than one block of the entry's writer: fails while writing.
        QTest::newRow("200 spectra") << 200 << false;
    }

    void saveUnderFileSizeLimit()
    {
        QFETCH(int, spectra);
        QFETCH(bool, fits);
        PexaroTesting::Fixture fixture;
        QString const target = fixture.path("kept.pexa");
        QString error;
        {
            ColorimeterWorkspace earlier(fixture.application());
            earlier.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                   3.0, Spectrane::CIE1931_2Degree, QDateTime())),
                               QStringLiteral("Earlier"));
            QVERIFY(earlier.save(target, &error));
        }
        QByteArray const old = archiveFailuresContentOf(target);
        ColorimeterWorkspace workspace(fixture.application());
        for (int i = 0; i < spectra; ++i) {
            QVector<double> values(401);
            for (int j = 0; j < values.size(); ++j)
                values[j] = std::sin(i * 0.37 + j * 0.011) + 1.5;
            workspace.addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime())),
                QString());
        }
        workspace.setModified(true);
        bool saved = false;
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            saved = workspace.save(target, &error);
        }
        QCOMPARE(saved, fits);
        QCOMPARE(workspace.isModified(), !fits);
        if (fits) {
            QVERIFY(archiveFailuresContentOf(target) != old);
            return;
        }
        // The user is told the system's reason, never "Unknown error".
        QCOMPARE(error,
                 QStringLiteral("The archive could not be written: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(archiveFailuresContentOf(target), old);
        QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { "kept.pexa" });
    }
};

VISTREL_TEST(TestArchiveFailures)
#include "tst_archivefailures.moc"
