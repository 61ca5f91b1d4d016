#include "lampfixture.h"

#include <lumentor/lampstatefile.h>
#include <lumentor/ol400setup.h>

#include <testsupport/messageboxanswers.h>
#include <testsupport/pacewatch.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <numbers/typednumber.h>
#include <utils/fields/typedfield.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

#include <optional>

using Lumentor::OL400Setup;

namespace {

template<typename T> T *setupPageChild(QWidget *page, char const *name)
{
    T *const found = page->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// The box the page has open now (held by the rig's box answers); null when
// none.
TestSupport::MessageBoxAnswers::Asked const *setupPageOpenBox(QWidget *page)
{
    TestSupport::MessageBoxAnswers *answers = TestSupport::MessageBoxAnswers::answering();
    return answers ? answers->waitingOver(page) : nullptr;
}

// Answers the box the page opens (now, or once the lamp has done what the
// page asked) with the button and returns its text.
QString answer(QWidget *page, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    if (!QTest::qWaitFor([page] { return setupPageOpenBox(page) != nullptr; }, 20000))
        return QStringLiteral("<no box>");
    TestSupport::MessageBoxAnswers::Asked const *box = setupPageOpenBox(page);
    QString const text = box->box.title + QLatin1Char('|') + box->box.text;
    if (!TestSupport::MessageBoxAnswers::answering()->answerWaiting(page, button))
        return QStringLiteral("<no button>");
    return text;
}

QByteArray setupPageReadAll(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setupPageSaveShot(QWidget *widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    QCoreApplication::sendPostedEvents(); // pending layout requests
    widget->grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

// The page's controls that reach the lamp.
char const *const lampControls[]
    = { "lineEditTargetCurrent", "pushButtonTargetCurrent", "checkBoxAutoRange",
        "comboBoxRange",         "comboBoxUnits",           "radioButtonLampOn",
        "radioButtonLampOff",    "pushButtonBackup",        "pushButtonRestore" };

// The page shown for an OL-400CS on the simulated device.
struct PageRig
{
    PageRig()
        : driver(fixture.lamp.get())
        , lamp(fixture.lamp.release())
    {
        page.setLamp(lamp);
        page.show();
    }
    ~PageRig()
    {
        if (lamp->isOpen())
            lamp->close();
    }
    int targetReports() const { return fixture.sent(6).size(); }

    // Each reply of the lamp readable `milliseconds` after its report, and
    // the driver waiting long enough for it.
    void slowReplies(int milliseconds)
    {
        AMPERON::OLTimings timings = driver->timings();
        timings.replyTimeoutMs = 5000;
        driver->setTimings(timings);
        fixture.device->setReplyDelay(milliseconds);
    }

    // The page's lamp commands answer again (its lamp is open).
    bool idle()
    {
        auto *backup = page.findChild<QPushButton *>(QStringLiteral("pushButtonBackup"));
        return backup && backup->isEnabled();
    }

    // What the page says of its lamp command, waiting or failed; empty
    // when it says nothing.
    QString commandText()
    {
        auto *label = page.findChild<QLabel *>(QStringLiteral("labelLampCommand"));
        return label && label->isVisible() ? label->text() : QString();
    }

    // The page's boxes, held open until the test answers them.
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::Declined,
                                           TestSupport::MessageBoxAnswers::HoldOpened };
    LampFixture fixture;
    AMPERON::OLLamp *driver;
    Lamp::LampPtr lamp;
    OL400Setup page;
};

enum PageCommand { UpdateTargetCurrent, LampOn, Save, Load };

// Asks the page for the command as a user does; Load's question is
// answered Ok.
void issue(PageRig &rig, int command)
{
    switch (command) {
    case UpdateTargetCurrent: {
        auto *field = setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QStringLiteral("4.004"));
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonTargetCurrent"),
                          Qt::LeftButton);
        break;
    }
    case LampOn:
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOn"),
                          Qt::LeftButton);
        break;
    case Save:
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonBackup"),
                          Qt::LeftButton);
        break;
    case Load:
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonRestore"),
                          Qt::LeftButton);
        answer(&rig.page, QMessageBox::Ok);
        break;
    }
}

} // namespace

class TestSetupPage : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VistrelTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_lumentor_setuppage"));
        // Settings of this process only: the test's copy under another
        // locale may run beside it and would share one settings file.
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QVERIFY(m_storage.isValid());
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), m_storage.path());
    }

    void cleanupTestCase() { QSettings().remove(QStringLiteral("CalibrationDefaultPath")); }

    // The page is usable exactly while its lamp is open, and shows what the
    // lamp reports.
    void fillsFromTheOpenLamp()
    {
        PageRig rig;
        QVERIFY(!rig.page.isEnabled());
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QCOMPARE(setupPageChild<QLabel>(&rig.page, "labelSerialNumber")->text(),
                 QStringLiteral("4242"));
        QCOMPARE(setupPageChild<QLabel>(&rig.page, "labelSerial")->text(), QStringLiteral("S/N:"));
        QCOMPARE(setupPageChild<QLabel>(&rig.page, "labelVersionNumber")->text(),
                 QStringLiteral("1.25"));
        QCOMPARE(setupPageChild<QLabel>(&rig.page, "labelVersion")->text(),
                 QStringLiteral("Version:"));
        QCOMPARE(setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent")->text(),
                 QString::number(rig.lamp->targetCurrent(), 'g', 6));
        QCOMPARE(setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent")->toolTip(),
                 QStringLiteral("Current range is 0 - %1 A").arg(rig.lamp->maximumTargetCurrent()));
        QCOMPARE(setupPageChild<QComboBox>(&rig.page, "comboBoxRange")->count(),
                 rig.lamp->rangeLabels().size());
        QCOMPARE(setupPageChild<QLineEdit>(&rig.page, "lineEditColorTempK4")->text().isEmpty(),
                 false);
        setupPageSaveShot(&rig.page, QStringLiteral("lumentor_ol400setup_basic.png"));

        // The advanced page needs no lamp.
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonAdvanced"),
                          Qt::LeftButton);
        QCOMPARE(setupPageChild<QStackedWidget>(&rig.page, "stackedWidget")->currentIndex(), 1);
        setupPageSaveShot(&rig.page, QStringLiteral("lumentor_ol400setup_advanced.png"));
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonBasic"),
                          Qt::LeftButton);

        QVERIFY(rig.lamp->close());
        QTRY_VERIFY(!rig.page.isEnabled());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    void targetCurrent_data()
    {
        QTest::addColumn<QString>("text");
        // Empty: nothing sent; the text stays, refused under the field with
        // Update off.
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("4.004 A") << "4.004" << hexBytes("0606A40F00000000");
        // The lamp keeps whole milliamperes: 4004 of 4004.5 is the target
        // taken, not another one.
        QTest::newRow("4.0045 A") << "4.0045" << hexBytes("0606A40F00000000");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("not a number") << "4,0x" << QByteArray();
        QTest::newRow("blank") << "   " << QByteArray();
        QTest::newRow("-3") << "-3" << QByteArray();
        QTest::newRow("1e39") << "1e39" << QByteArray();
    }

    void targetCurrent()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, report);
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        int const before = rig.targetReports();
        auto *field = setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonTargetCurrent"),
                          Qt::LeftButton);
        if (report.isEmpty()) {
            QCOMPARE(rig.targetReports(), before);
            QCOMPARE(field->text(), text);
            QVERIFY(!Utils::TypedField::refusal(field).isEmpty());
            QVERIFY(Utils::TypedField::of(field)->reasonLabel()->isVisible());
            QVERIFY(
                !setupPageChild<QPushButton>(&rig.page, "pushButtonTargetCurrent")->isEnabled());
            QVERIFY(!setupPageOpenBox(&rig.page));
        } else {
            QTRY_VERIFY(rig.targetReports() > before);
            QCOMPARE(rig.fixture.sent(6).at(before), report);
            QTRY_VERIFY(rig.idle());
            QCOMPARE(rig.commandText(), QString());
            QVERIFY(!setupPageOpenBox(&rig.page));
        }
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    void lampStateAndUnits()
    {
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOn"),
                          Qt::LeftButton);
        QTRY_VERIFY(rig.lamp->isLampOn());
        QTRY_VERIFY(rig.idle());
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOff"),
                          Qt::LeftButton);
        QTRY_VERIFY(!rig.lamp->isLampOn());
        QTRY_VERIFY(rig.idle());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // A lamp that answers slowly holds none of the window: while it works
    // on what the page asked, a 50 ms timer on the window's thread keeps
    // its pace, the page names the lamp it waits for with its lamp controls
    // off (a click on one changes nothing, now or later), and the choice of
    // the basic or the advanced page still answers. Then the page shows
    // what came of it.
    void commandsLeaveTheWindowAnswering_data()
    {
        QTest::addColumn<int>("command");
        // Each exchange waits for its reply: one for the target or the lamp
        // state, none for Save (the image is the driver's copy), 242 for
        // Load (bytes 0-235 one by one, with the reports around them).
        QTest::addColumn<int>("replyDelayMs");
        QTest::addColumn<QString>("resultBox");
        QTest::newRow("Update target current") << int(UpdateTargetCurrent) << 400 << QString();
        QTest::newRow("lamp on") << int(LampOn) << 400 << QString();
        QTest::newRow("Save") << int(Save) << 400
                              << QStringLiteral("Save|Light source state was successfully saved");
        QTest::newRow("Load") << int(Load) << 5
                              << QStringLiteral("Restore|Light source was successfully restored");
    }

    void commandsLeaveTheWindowAnswering()
    {
        QFETCH(int, command);
        QFETCH(int, replyDelayMs);
        QFETCH(QString, resultBox);
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QString const file = m_storage.filePath(QStringLiteral("OL400CS_4242/OL400CS_4242.olfd"));
        QFile::remove(file);
        if (command == Load)
            QCOMPARE(Lumentor::LampStateFile::save(rig.lamp.data(), m_storage.path(), nullptr),
                     Lumentor::LampStateFile::Saved);
        int const flashWrites = rig.fixture.device->flashByteWrites();
        rig.slowReplies(replyDelayMs);

        TestSupport::PaceWatch pace;
        issue(rig, command);
        QString const waiting = rig.commandText();
        QVERIFY2(waiting.contains(QStringLiteral("OL-400CS 4242")), qPrintable(waiting));
        for (char const *name : lampControls)
            QVERIFY2(!setupPageChild<QWidget>(&rig.page, name)->isEnabled(), name);
        // The other lamp state, clicked meanwhile, is not taken.
        auto *other = setupPageChild<QRadioButton>(
            &rig.page, command == LampOn ? "radioButtonLampOff" : "radioButtonLampOn");
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(!other->isChecked());
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonAdvanced"),
                          Qt::LeftButton);
        QCOMPARE(setupPageChild<QStackedWidget>(&rig.page, "stackedWidget")->currentIndex(), 1);
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonBasic"),
                          Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), 30000);
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));
        for (char const *name : lampControls) {
            if (qstrcmp(name, "comboBoxRange") != 0) // off under automatic ranging
                QVERIFY2(setupPageChild<QWidget>(&rig.page, name)->isEnabled(), name);
        }
        QCOMPARE(rig.commandText(), QString());
        switch (command) {
        case UpdateTargetCurrent:
            QCOMPARE(rig.fixture.device->targetMilliamperes(), 4004);
            QCOMPARE(setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent")->text(),
                     QStringLiteral("4.004"));
            break;
        case LampOn:
            QVERIFY(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOn")->isChecked());
            break;
        case Save:
            QCOMPARE(answer(&rig.page), resultBox);
            QCOMPARE(setupPageReadAll(file), rig.fixture.device->flash());
            break;
        case Load:
            QCOMPARE(answer(&rig.page), resultBox);
            QCOMPARE(rig.fixture.device->flashByteWrites() - flashWrites, 236);
            break;
        }
        // The lamp is as the command left it: the click meanwhile was lost.
        QCOMPARE(rig.fixture.device->isLampOn(), command == LampOn);
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // What the lamp did not do is said on the page, with the reason; the
    // page then shows the lamp as it is.
    void commandFailuresSayWhy_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("target");
        // The lamp hears the command and never answers.
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("said");
        // The OL-400 regulates 3 to 6.6 A; the page's field takes 0 to 6.6.
        QTest::newRow("target below the lamp's range")
            << int(UpdateTargetCurrent) << "2" << false
            << "OL-400CS 4242 did not take the target current 2 A: it takes 3 to 6.6 A.";
        QTest::newRow("target, lamp silent")
            << int(UpdateTargetCurrent) << "5" << true
            << "OL-400CS 4242 did not take the target current 5 A: it did not answer.";
        QTest::newRow("lamp on, lamp silent")
            << int(LampOn) << QString() << true << "OL-400CS 4242 did not switch the lamp on.";
    }

    void commandFailuresSayWhy()
    {
        QFETCH(int, command);
        QFETCH(QString, target);
        QFETCH(bool, silent);
        QFETCH(QString, said);
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        rig.fixture.device->setSilent(silent);
        int const targetReports = rig.targetReports();
        if (command == UpdateTargetCurrent) {
            auto *field = setupPageChild<QLineEdit>(&rig.page, "lineEditTargetCurrent");
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, target);
            QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonTargetCurrent"),
                              Qt::LeftButton);
        } else {
            issue(rig, command);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), 30000);
        QCOMPARE(rig.commandText(), said);
        // A target outside the lamp's range never reaches it.
        if (!silent)
            QCOMPARE(rig.targetReports(), targetReports);
        // The page shows the lamp as the driver last heard of it: off.
        QVERIFY(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOff")->isChecked());
        QVERIFY(!setupPageOpenBox(&rig.page));
        rig.fixture.device->setSilent(false);
    }

    // Save writes the image beside its checksum; a second save asks
    // first; Load asks and writes the image back.
    void backupAndRestore()
    {
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QString const file = m_storage.filePath(QStringLiteral("OL400CS_4242/OL400CS_4242.olfd"));
        QFile::remove(file);

        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonBackup"),
                          Qt::LeftButton);
        QCOMPARE(answer(&rig.page),
                 QStringLiteral("Save|Light source state was successfully saved"));
        QByteArray const image = setupPageReadAll(file);
        QCOMPARE(image.size(), 256);
        QCOMPARE(image, rig.lamp->saveState());

        // A second save asks before it replaces; Cancel keeps the file.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("old");
        damaged.close();
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonBackup"),
                          Qt::LeftButton);
        QCOMPARE(answer(&rig.page, QMessageBox::Cancel).section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("Save"));
        QCOMPARE(setupPageReadAll(file), QByteArray("old"));
        QVERIFY(!setupPageOpenBox(&rig.page));

        // A file that is not this lamp's image never reaches it.
        int const writes = rig.fixture.device->flashByteWrites();
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonRestore"),
                          Qt::LeftButton);
        QCOMPARE(answer(&rig.page),
                 QStringLiteral("Restore light source|Are you sure you want to start the restore "
                                "process?"));
        QString const refused = answer(&rig.page);
        QVERIFY2(refused.startsWith(QStringLiteral("Restore|")), qPrintable(refused));
        QCOMPARE(rig.fixture.device->flashByteWrites(), writes);

        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonBackup"),
                          Qt::LeftButton);
        answer(&rig.page, QMessageBox::Ok); // replace
        QCOMPARE(answer(&rig.page),
                 QStringLiteral("Save|Light source state was successfully saved"));
        QCOMPARE(setupPageReadAll(file), image);

        // Cancelling the restore does nothing; Ok restores.
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonRestore"),
                          Qt::LeftButton);
        answer(&rig.page, QMessageBox::Cancel);
        QVERIFY(!setupPageOpenBox(&rig.page));
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonRestore"),
                          Qt::LeftButton);
        answer(&rig.page, QMessageBox::Ok);
        QCOMPARE(answer(&rig.page),
                 QStringLiteral("Restore|Light source was successfully restored"));
        QCOMPARE(rig.fixture.device->flash(), image);
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // The page holds a copy of the lamp's memory across other work: the
    // lamp's user unit 3 is set to 3.5 (the simulated lamp takes one
    // connection: what another program writes there, or the lamp itself,
    // is made on the device) while the page is on another pane, or still on
    // show, or before this program's light-source calibration. Shown again
    // the page shows 3.5 and Save... keeps what the lamp holds; Load... on
    // a page that still shows what it read before is refused naming the
    // lamp's memory, nothing written, and reads it afresh on Yes; the
    // calibration writes its own factors and keeps unit 3's.
    void followsTheLamp_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("page shown again, then Save...") << 0;
        QTest::newRow("page on show, then Load...") << 1;
        QTest::newRow("the light-source calibration") << 2;
    }

    void followsTheLamp()
    {
        QFETCH(int, writer);
        PageRig rig;
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QTRY_VERIFY(rig.idle());
        QString const file = m_storage.filePath(QStringLiteral("OL400CS_4242/OL400CS_4242.olfd"));
        QFile::remove(file);
        auto *factor = setupPageChild<QLineEdit>(&rig.page, "lineEditFactor2");
        QString const before = factor->text();
        QString const written = Numbers::TypedNumber::numberText(3.5, 'e', 6);
        QVERIFY(before != written);
        if (writer == 1) {
            // A state saved before, to load later.
            issue(rig, Save);
            QCOMPARE(answer(&rig.page),
                     QStringLiteral("Save|Light source state was successfully saved"));
            QTRY_VERIFY(rig.idle());
        }
        if (writer == 0)
            rig.page.hide();

        // What another program writes: user unit 3's factor 3.5 (mantissa
        // 3.5, exponent 0), everything else as the lamp held it.
        QByteArray image = rig.fixture.device->flash();
        float const mantissa = 3.5f;
        quint32 bits;
        std::memcpy(&bits, &mantissa, sizeof bits);
        qToBigEndian<quint32>(bits, image.data() + 88 + 4 * 2);
        qToBigEndian<qint16>(0, image.data() + 104 + 2 * 2);
        rig.fixture.device->setFlash(image);
        auto const factorOf = [&rig](int index) {
            QByteArray const flash = rig.fixture.device->flash();
            float value;
            quint32 const raw = qFromBigEndian<quint32>(flash.constData() + 88 + 4 * index);
            std::memcpy(&value, &raw, sizeof value);
            return double(value)
                * std::pow(10.0, qFromBigEndian<qint16>(flash.constData() + 104 + 2 * index));
        };
        QCOMPARE(factorOf(2), 3.5);

        switch (writer) {
        case 0:
            rig.page.show();
            QTRY_VERIFY(rig.idle());
            QCOMPARE(factor->text(), written);
            issue(rig, Save);
            QCOMPARE(answer(&rig.page),
                     QStringLiteral("Save|Light source state was successfully saved"));
            QCOMPARE(setupPageReadAll(file), rig.fixture.device->flash());
            break;
        case 1: {
            int const writes = rig.fixture.device->flashByteWrites();
            issue(rig, Load);
            QString const refused = answer(&rig.page, QMessageBox::Yes);
            QVERIFY2(refused.startsWith(
                         QStringLiteral("Restore|The saved state was not written: the lamp's "
                                        "memory changed since this page read it")),
                     qPrintable(refused));
            QCOMPARE(rig.fixture.device->flashByteWrites(), writes);
            QCOMPARE(rig.fixture.device->flash(), image);
            QTRY_VERIFY(rig.idle());
            QCOMPARE(factor->text(), written);
            break;
        }
        default: {
            auto calibration = rig.driver->chromaticityCalibration();
            QVERIFY(calibration && calibration->initialize());
            QVERIFY(calibration->setReferenceColorTemperature(2856.0));
            calibration->setReferenceLuminance(100.0);
            calibration->setReferenceMonitorReading(2.0);
            calibration->setReferenceTargetCurrent(5.125);
            QVERIFY2(calibration->calibrate(), qPrintable(calibration->errorDescription()));
            // The calibration's luminance factor (100 / 2) goes in; unit 3
            // keeps what the other program wrote.
            QCOMPARE(float(factorOf(1)), 50.f);
            QCOMPARE(factorOf(2), 3.5);
            break;
        }
        }
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // Nothing saved for the lamp, or no open lamp: nothing visible.
    void nothingToRestore()
    {
        PageRig rig;
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonBackup"),
                          Qt::LeftButton);
        QVERIFY(!setupPageOpenBox(&rig.page));
        QVERIFY(rig.lamp->open());
        QTRY_VERIFY(rig.page.isEnabled());
        QFile::remove(m_storage.filePath(QStringLiteral("OL400CS_4242/OL400CS_4242.olfd")));
        QTest::mouseClick(setupPageChild<QPushButton>(&rig.page, "pushButtonRestore"),
                          Qt::LeftButton);
        answer(&rig.page, QMessageBox::Ok);
        QTRY_VERIFY(rig.idle());
        QVERIFY(!setupPageOpenBox(&rig.page));
    }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_storage;
};

VISTREL_TEST(TestSetupPage)

#include "tst_setuppage.moc"
