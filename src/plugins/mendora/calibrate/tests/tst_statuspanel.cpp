#include "mendoratesting.h"

#include <mendora/base/calibrationtitle.h>
#include <mendora/calibrate/backuparchivestatus.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/calibrate/icalibrationprocessstatus.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <tovani/archive/kvarchive.h>
#include <utils/widgets/elidedlabel.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

using namespace MendoraTest;

// Catches what the desktop services are asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(QUrl const &url) { opened.append(url); }
};

// The maker's archive reports a failed download (its images may be half
// read) while everything else works.
class FailingDownloadArchive : public Tovani::KVArchive
{
public:
    explicit FailingDownloadArchive(Tovani::KVMeterParts *layer)
        : Tovani::KVArchive(layer)
    { }
    bool download() override
    {
        Tovani::KVArchive::download();
        return false;
    }
};

class FailingDownloadMeter : public Tovani::KVColorimeter
{
public:
    using Tovani::KVColorimeter::KVColorimeter;
    QSharedPointer<Meter::IMeterArchive> archive() override
    {
        return (new FailingDownloadArchive(&parts()))->sharedSelf();
    }
};

class StatusPanelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;

    static QStringList rowTitles(Calibrator::CalibrationStatus const &panel)
    {
        QStringList titles;
        for (Calibrator::ICalibrationProcessStatus *row : panel.rows())
            titles << row->processTitle();
        return titles;
    }

    // The tool tip on screen, if one is shown.
    static QWidget *visibleToolTip()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget;
        return nullptr;
    }

private slots:
    void init() { m_home.reset(new IsolatedHome); }
    void cleanup() { m_home.reset(); }

    // The foot that offers a backup, as it is laid out: its picture (every
    // widget with its texts, geometry, visibility, size hints and layouts,
    // then the focus chain) equals the stored one, whether the form is
    // written in code or in a designer file.
    void backupFootStaysAsStored()
    {
        Calibrator::BackupArchiveStatus foot;
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &foot, QSize(574, 117),
                     QStringLiteral(TEST_SOURCE_DIR "/calibrate/tests/forms/backupfoot.txt"),
                     &difference),
                 qPrintable(difference));
    }

    // What each row offers, and what its buttons send.
    void rowKinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("calibrateShown");
        QTest::addColumn<bool>("verifyShown");
        QTest::newRow("dark") << 1 << "Dark Calibration" << true << false;
        QTest::newRow("responsivity") << 2 << "Responsivity Calibration" << false << true;
        QTest::newRow("offset") << 3 << "Offset Calibration" << false << true;
        QTest::newRow("stray light") << 4 << "Stray Light Calibration" << false << true;
        QTest::newRow("wavelength") << 5 << "Wavelength Calibration" << true << true;
        QTest::newRow("radiometric") << 6 << "Radiometric Calibration" << true << false;
        QTest::newRow("exposure linearity")
            << 7 << "Exposure Linearity Calibration" << true << false;
        QTest::newRow("range") << 8 << "Range Calibration" << true << false;
        QTest::newRow("absolute") << 9 << "Absolute Calibration" << true << false;
    }

    void rowKinds()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(bool, calibrateShown);
        QFETCH(bool, verifyShown);
        Calibrator::CalibrationStatus panel;
        auto process = QSharedPointer<CountingProcess>::create(type);
        process->supported = false;
        std::unique_ptr<Calibrator::ICalibrationProcessStatus> row(panel.processStatus(process));
        QVERIFY(row);
        row->show();
        QCOMPARE(row->processTitle(), title);
        QPushButton *calibrate = row->titleStrip()->action();
        QPushButton *verify = row->titleStrip()->action2();
        QCOMPARE(calibrate->isVisible(), calibrateShown);
        QCOMPARE(verify->isVisible(), verifyShown);
        QCOMPARE(row->supportsVerification(), verifyShown);
        QCOMPARE(calibrate->text(), QStringLiteral("Calibrate"));
        QCOMPARE(verify->text(),
                 verifyShown ? QStringLiteral("Verify") : QStringLiteral("Calibrate"));
        // Not supported: every button off; the process's change turns them on.
        QVERIFY(!calibrate->isEnabled() && !verify->isEnabled());
        process->supported = true;
        process->announceChange();
        QVERIFY(calibrate->isEnabled() && verify->isEnabled());
        QSignalSpy calibrated(row.get(), &Calibrator::ICalibrationProcessStatus::calibrate);
        QSignalSpy verified(row.get(), &Calibrator::ICalibrationProcessStatus::verify);
        if (calibrateShown)
            QTest::mouseClick(calibrate, Qt::LeftButton);
        if (verifyShown)
            QTest::mouseClick(verify, Qt::LeftButton);
        QCOMPARE(calibrated.count(), calibrateShown ? 1 : 0);
        QCOMPARE(verified.count(), verifyShown ? 1 : 0);
        row->setProcessTitle(QStringLiteral("Renamed"));
        QCOMPARE(row->titleStrip()->title(), QStringLiteral("Renamed"));
    }

    void processTitles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "Internal Calibration";
        QTest::newRow("4") << 4 << "Straylight Calibration";
        QTest::newRow("10") << 10 << "Level Calibration";
        QTest::newRow("11") << 11 << "";
    }

    void processTitles()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        Calibrator::CalibrationStatus panel;
        QCOMPARE(panel.processTitle(type), title);
        QVERIFY(!panel.processStatus(QSharedPointer<CountingProcess>::create(type == 1 ? 0 : type))
                || (type >= 1 && type <= 9));
    }

    // The simulated meters' bundles: the KV-410's three calibrations in
    // order, the KV-610's seven with the offset row verifying alone.
    void meterRows_data()
    {
        QTest::addColumn<bool>("spectro");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("verifyButton");
        QTest::addColumn<int>("signalled");
        QTest::newRow("KV-410") << false
                                << QStringList { "Dark Calibration", "Range Calibration",
                                                 "Absolute Calibration" }
                                << 1 << false << 8;
        QTest::newRow("KV-610") << true << QStringList() << -1 << true << 3;
    }

    void meterRows()
    {
        QFETCH(bool, spectro);
        QFETCH(QStringList, titles);
        QFETCH(int, row);
        QFETCH(bool, verifyButton);
        QFETCH(int, signalled);
        SimulatedMeter kv(spectro ? KVImages::kv610("12345") : KVImages::kv410("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        Calibrator::CalibrationStatus panel;
        panel.resize(700, 600);
        panel.show();
        panel.setMeter(kv.meter);
        QSignalSpy calibrate(&panel, &Calibrator::CalibrationStatus::calibrate);
        QSignalSpy verify(&panel, &Calibrator::CalibrationStatus::verify);
        QStringList const shown = rowTitles(panel);
        QCOMPARE(panel.title()->title(),
                 spectro ? QStringLiteral("Calibration Status : KV-610 - 12345")
                         : QStringLiteral("Calibration Status : KV-410 - 12345"));
        QVERIFY(!panel.isMessageShown());
        if (spectro) {
            QCOMPARE(shown.size(), 7);
            row = shown.indexOf(QStringLiteral("Offset Calibration"));
            QVERIFY(row >= 0);
        } else {
            QCOMPARE(shown, titles);
        }
        Calibrator::ICalibrationProcessStatus *target = panel.rows().at(row);
        QCOMPARE(!target->titleStrip()->action()->isHidden(), !verifyButton);
        QCOMPARE(!target->titleStrip()->action2()->isHidden(), verifyButton);
        QTest::mouseClick(verifyButton ? target->titleStrip()->action2()
                                       : target->titleStrip()->action(),
                          Qt::LeftButton);
        QSignalSpy &expected = verifyButton ? verify : calibrate;
        QCOMPARE(expected.count(), 1);
        QCOMPARE(expected.at(0).at(0).toInt(), signalled);
        QCOMPARE((verifyButton ? calibrate : verify).count(), 0);
        screenshot(&panel,
                   spectro ? QStringLiteral("mendora-status-kv610.png")
                           : QStringLiteral("mendora-status-kv410.png"));

        // Busy: the whole panel is off until the meter is free again.
        kv.meter->setBusy(true);
        QVERIFY(!panel.isEnabled());
        kv.meter->setBusy(false);
        QVERIFY(panel.isEnabled());

        // Closed: no rows, the message, no model in the title, no foot.
        kv.meter->close();
        QVERIFY(QTest::qWaitFor([&] { return panel.rows().isEmpty(); }, 5000));
        QVERIFY(panel.isMessageShown());
        QCOMPARE(panel.message(), QStringLiteral("No calibrations available."));
        QCOMPARE(panel.title()->title(), QStringLiteral("Calibration Status"));
        QVERIFY(!panel.title()->isEnabled());
        QVERIFY(panel.backupStatus()->isHidden());
    }

    // Without a meter the panel says so, also after a meter was shown.
    void noMeter()
    {
        SimulatedMeter kv(KVImages::kv410("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        Calibrator::CalibrationStatus panel;
        panel.show();
        QVERIFY(panel.isMessageShown());
        QCOMPARE(panel.message(), QStringLiteral("No calibrations available."));
        panel.setMeter(kv.meter);
        QCOMPARE(panel.rows().size(), 3);
        panel.setMeter(Meter::MeterPtr());
        QVERIFY(panel.rows().isEmpty());
        QVERIFY(panel.isMessageShown());
        QCOMPARE(panel.title()->title(), QStringLiteral("Calibration Status"));
        screenshot(&panel, QStringLiteral("mendora-status-empty.png"));
    }

    // The backup of the KV-610: the foot offers it, the archive lands in
    // the instrument folder, Info-ZIP lists it, the driver reopens it, and
    // the foot gives way to the title's button.
    void backup()
    {
        MessageBoxAnswers boxes;
        QTemporaryDir storage;
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        Calibrator::CalibrationStatus panel;
        panel.resize(700, 600);
        panel.show();
        panel.setMeter(kv.meter);
        QSignalSpy completed(panel.backupStatus(),
                             &Calibrator::BackupArchiveStatus::backupCompleted);
        panel.setStorageLocation(storage.path());
        QVERIFY(panel.backupStatus()->isVisible());
        // The foot fits the default 800-pixel window beside a sidebar of
        // about 240 pixels.
        QVERIFY2(panel.minimumSizeHint().width() <= 560,
                 qPrintable(QString::number(panel.minimumSizeHint().width())));
        QVERIFY(!panel.title()->action2()->isVisible());
        QVERIFY(panel.title()->action2()->isEnabled());
        screenshot(&panel, QStringLiteral("mendora-backup-offered.png"));

        UrlCatcher urls;
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        auto *button = panel.backupStatus()->findChild<QToolButton *>(QStringLiteral("toolButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The download runs off the window's thread; the foot waits for it
        // switched off.
        QVERIFY(!panel.backupStatus()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 30000);
        QCOMPARE(text,
                 QStringLiteral("The instrument was backed up successfully. Do you want to "
                                "open the location?"));
        QString const archive = storage.filePath(QStringLiteral("61012345/61012345.archive"));
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(
            urls.opened,
            QList<QUrl>() << QUrl::fromLocalFile(storage.filePath(QStringLiteral("61012345"))));
        QVERIFY(!panel.backupStatus()->isVisible());
        QVERIFY(panel.title()->action2()->isVisible());
        QVERIFY(panel.backupStatus()->isEnabled());

        QProcess zipinfo;
        zipinfo.start(QStringLiteral("zipinfo"), { QStringLiteral("-1"), archive });
        QVERIFY(zipinfo.waitForFinished(10000));
        QCOMPARE(zipinfo.exitCode(), 0);
        QVERIFY(!zipinfo.readAllStandardOutput().trimmed().isEmpty());

        auto reopened = (new Tovani::KVArchive)->sharedSelf();
        QVERIFY(reopened->open(archive));

        // Cancel opens nothing and still completes; the archive is replaced.
        boxes.answerNext(QMessageBox::Cancel);
        QTest::mouseClick(panel.title()->action2(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 2, 30000);
        QCOMPARE(urls.opened.size(), 1);
    }

    // Failures: no meter, a closed meter, a download the meter breaks off
    // and a storage folder that is no usable folder all end in the one
    // error, with nothing written and no completion.
    void backupFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no meter") << "no meter";
        QTest::newRow("closed meter") << "closed";
        QTest::newRow("download broken off") << "download";
        QTest::newRow("root storage") << "root";
    }

    void backupFailures()
    {
        MessageBoxAnswers boxes;
        QFETCH(QString, failure);
        QTemporaryDir storage;
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        if (failure == QLatin1String("download")) {
            kv.meter.reset(new FailingDownloadMeter("KV-610"));
            Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(kv.address());
            kv.meter->setChannel(channel);
        }
        QVERIFY(kv.meter->open());
        Calibrator::BackupArchiveStatus foot;
        foot.setStorageLocation(failure == QLatin1String("root") ? QStringLiteral("/")
                                                                 : storage.path());
        if (failure != QLatin1String("no meter"))
            foot.setMeter(kv.meter);
        if (failure == QLatin1String("closed"))
            kv.meter->close();
        QSignalSpy completed(&foot, &Calibrator::BackupArchiveStatus::backupCompleted);
        QString text;
        QString title;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        foot.backupFiles();
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Backup"), 30000);
        QCOMPARE(text, QStringLiteral("There was an error backing up!"));
        QCOMPARE(completed.count(), 0);
        QVERIFY(foot.isEnabled());
        QVERIFY(QDir(storage.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/61012345")));
    }

    // The strip: one button until a user shows the second, which carries
    // the same text; the size changes and the title stays.
    void titleStrip()
    {
        Calibrator::CalibrationTitle strip(QStringLiteral("Calibration Status"),
                                           QStringLiteral("Go"));
        strip.show();
        QVERIFY(strip.action()->isVisible());
        QVERIFY(!strip.action2()->isVisible());
        QCOMPARE(strip.action2Text(), QStringLiteral("Go"));
        strip.setTitle(QStringLiteral("Other"));
        strip.setTitleSize(13);
        QCOMPARE(strip.title(), QStringLiteral("Other"));
        QCOMPARE(strip.titleLabel()->font().pixelSize(), 13);
        QVERIFY(strip.titleLabel()->font().bold());
        QCOMPARE(strip.subTitle(), QString());
        QImage const image = strip.grab().toImage();
        // The background is dark gray where no child paints.
        QCOMPARE(image.pixelColor(image.width() / 2, 2), QColor(Qt::darkGray));
    }

    // A title with a meter's name of 300 characters: the strip asks for no
    // more room than a small screen has, the name is shortened with an
    // ellipsis and read whole in the tool tip, and shortened again to a new
    // size of the title's font.
    void titleStripShortensALongName()
    {
        QString const name = QString(QStringLiteral("Calibration : KV-610 - ")
                                     + QStringLiteral("Spectroradiometer Laboratory ").repeated(10))
                                 .left(299)
            + QLatin1Char('7');
        QCOMPARE(name.size(), 300);
        Calibrator::CalibrationTitle strip(name, QStringLiteral("Go"));
        Utils::ElidedLabel *label = strip.titleLabel();
        QVERIFY(strip.minimumSizeHint().width() < 1366);
        QVERIFY(strip.sizeHint().width() < 1366);
        strip.resize(800, strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.width(), 800);
        QCOMPARE(strip.title(), name);
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(label->toolTip(), name);

        strip.setTitleSize(24);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(strip.title(), name);
        QCOMPARE(label->toolTip(), name);

        // The whole name in the tool tip is legible: dark text on the tip's
        // light ground, not the title's white.
        QToolTip::showText(label->mapToGlobal(QPoint(4, 4)), label->toolTip(), label);
        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()));
        QImage const picture = tip->grab().toImage();
        int darkest = 255;
        for (int y = 3; y < picture.height() - 3; ++y)
            for (int x = 3; x < picture.width() - 3; ++x)
                darkest = qMin(darkest, qGray(picture.pixel(x, y)));
        QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
        QToolTip::hideText();
    }

    // A title with room for it is shown whole: the title takes the strip's
    // free room before the space between it and the buttons does.
    void titleStripShowsATitleThatFitsWhole()
    {
        QString const name = QStringLiteral("Calibration Status : KV-410 - A00001");
        Calibrator::CalibrationTitle strip(name, QStringLiteral("Calibrate"));
        Utils::ElidedLabel *label = strip.titleLabel();
        // Room for the title, the button and the margins, and no more than
        // a third of the title's width to spare.
        int const needed = label->fontMetrics().horizontalAdvance(name)
            + strip.action()->sizeHint().width() + 60;
        strip.resize(needed + label->fontMetrics().horizontalAdvance(name) / 3,
                     strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QTRY_COMPARE(label->text(), name);
        QVERIFY(label->toolTip().isEmpty());
    }
};

VISTREL_TEST(StatusPanelTest)
#include "tst_statuspanel.moc"
