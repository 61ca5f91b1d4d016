// The files a user chooses in the meter utility's panes: a firmware package
// to upgrade with, archives to restore, a colour-matching function and a
// file of matrices. A pipe (which would keep the window waiting for a
// writer), a folder, a file larger than its kind or one its owner may not
// read is refused at once, with a box that says why.
#include "correctiontesting.h"
#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <testsupport/messageboxanswers.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <sondrel/cmf/colormatchingfunctionpane.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/matrixfile.h>
#include <sondrel/maintenance/maintenancepane.h>
#include <sondrel/toolvaneapplication.h>
#include <spectrane/spectra/spectrum.h>
#include <tovani/firmware/kvfirmwarepackage.h>

#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using SondrelTesting::SimulatedKV;

class TestChosenFiles : public QObject
{
    Q_OBJECT

    // The utility's services object, which the panes and forms of these
    // tests are handed as the utility hands its own.
    std::unique_ptr<Sondrel::ToolvaneApplication> m_services;

    QTemporaryDir m_settings;
    Testing::SpecialFiles m_special;

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_services = std::make_unique<Sondrel::ToolvaneApplication>();
    }
    void cleanupTestCase() { m_services.reset(); }

    void specialFilesAreRefusedAtOnce_data()
    {
        Testing::SpecialFiles::addReaderRows(
            { "upgrade", "restore", "colour-matching function", "matrices" });
    }
    void specialFilesAreRefusedAtOnce()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        // The limits of the kinds: one firmware image, an archive of a few
        // dozen images, a spectral text, a matrix file of 1 MB.
        qint64 limit = Spectrane::Spectrum::maximumFileSize();
        QString name = QStringLiteral("chosen.csv");
        if (reader == QLatin1String("upgrade")) {
            limit = Tovani::KVFirmwarePackage::ImageSize;
            name = QStringLiteral("KV510.kvos");
        } else if (reader == QLatin1String("restore")) {
            limit = qint64(64) * 1024 * 1024;
            name = QStringLiteral("510A00001.archive");
        } else if (reader == QLatin1String("matrices")) {
            limit = Sondrel::MatrixFile::MaximumFileSize;
        }
        QString const path = m_special.make(kind, name, limit);

        QString told;
        std::unique_ptr<SimulatedKV> kv;
        std::unique_ptr<QWidget> pane;
        if (reader == QLatin1String("upgrade") || reader == QLatin1String("restore")) {
            kv.reset(new SimulatedKV(SondrelTesting::kv510()));
            auto *maintenance = new Sondrel::MaintenancePane(m_services.get());
            pane.reset(maintenance);
            maintenance->setMeter(kv->meter);
            maintenance->show();
            QVERIFY(kv->meter->open());
            boxes.answerNext(QMessageBox::Ok, &told);
            Testing::FifoRescue rescue(path);
            if (reader == QLatin1String("upgrade"))
                QMetaObject::invokeMethod(maintenance, "displayUpgradeItems", Q_ARG(QString, path));
            else
                QMetaObject::invokeMethod(maintenance, "displayRecoverItems",
                                          Q_ARG(QStringList, QStringList { path }));
            QVERIFY(!rescue.rescued());
            QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        } else if (reader == QLatin1String("colour-matching function")) {
            auto *cmf = new Sondrel::ColorMatchingFunctionPane(nullptr);
            pane.reset(cmf);
            cmf->show();
            boxes.answerNext(QMessageBox::Ok, &told);
            Testing::FifoRescue rescue(path);
            bool loaded = true;
            QVERIFY(QMetaObject::invokeMethod(cmf, "loadCMF", Q_RETURN_ARG(bool, loaded),
                                              Q_ARG(QString, path)));
            QVERIFY(!loaded);
            QVERIFY(!rescue.rescued());
            QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        } else {
            QSharedPointer<SondrelTesting::FakeColorimeter> fake(
                new SondrelTesting::FakeColorimeter);
            auto *page = new Sondrel::MatrixCorrectionSetup(nullptr);
            pane.reset(page);
            page->setMeter(fake);
            page->show();
            // The page reads its meter off the window's thread first.
            QVERIFY(SondrelTesting::settled());
            CorrectionTesting::answerFileDialogsFromQueue();
            CorrectionTesting::chooseFile(path);
            boxes.answerNext(QMessageBox::Ok, &told);
            Testing::FifoRescue rescue(path);
            auto *options = SondrelTesting::child<QToolButton>(page, "toolButtonOptions");
            options->menu()->actions().at(0)->trigger();
            QVERIFY(!rescue.rescued());
            QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
            QVERIFY(fake->matrices.isEmpty());
            CorrectionTesting::stopAnsweringFileDialogs();
        }
        QTRY_VERIFY(!told.isEmpty());
        // A folder named for a restore is searched for archives: this one
        // holds none.
        QString const expected
            = reader == QLatin1String("restore") && kind == QLatin1String("folder")
            ? QStringLiteral("No archive")
            : Testing::SpecialFiles::expectedWord(kind);
        QVERIFY2(told.contains(expected, Qt::CaseInsensitive), qPrintable(told));
        QVERIFY(!told.trimmed().endsWith(QLatin1Char(':')));
        if (kv)
            kv->meter->close();
    }
};

VISTREL_TEST(TestChosenFiles)
#include "tst_chosenfiles.moc"
