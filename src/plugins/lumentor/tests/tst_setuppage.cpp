#include "lampfixture.h"

#include <lumentor/lampstatefile.h>
#include <lumentor/ol400setup.h>

#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>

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

// Answers the open box with the button and returns its text.
QString answer(QWidget *page, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    TestSupport::MessageBoxAnswers::Asked const *box = setupPageOpenBox(page);
    if (!box)
        return QStringLiteral("<no box>");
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

// The page shown for an OL-400CS on the simulated device.
struct PageRig
{
    PageRig()
        : lamp(fixture.lamp.release())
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

    // The page's boxes, held open until the test answers them.
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::Declined,
                                           TestSupport::MessageBoxAnswers::HoldOpened };
    LampFixture fixture;
    Lamp::LampPtr lamp;
    OL400Setup page;
};

} // namespace

class TestSetupPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VistrelTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_lumentor_setuppage"));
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
            QVERIFY(rig.targetReports() > before);
            QCOMPARE(rig.fixture.sent(6).at(before), report);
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
        QTest::mouseClick(setupPageChild<QRadioButton>(&rig.page, "radioButtonLampOff"),
                          Qt::LeftButton);
        QTRY_VERIFY(!rig.lamp->isLampOn());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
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
        QVERIFY(!setupPageOpenBox(&rig.page));
    }

private:
    QTemporaryDir m_storage;
};

VISTREL_TEST(TestSetupPage)

#include "tst_setuppage.moc"
