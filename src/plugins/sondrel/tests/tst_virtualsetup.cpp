// The setup page of the simulated KV-900, driven as a user does.

#include "sondreltesting.h"

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/setup/virtualcolorimetersetup.h>

#include <colorimeter/virtualcolorimeter.h>
#include <tovani/kvcolorimeter.h>
#include <utils/fields/typedfield.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using Colorimeter::VirtualColorimeter;

using SondrelTesting::child;
using SondrelTesting::typeInto;

class TestVirtualSetup : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void freshMeter()
    {
        Sondrel::VirtualColorimeterSetup page;
        page.show();
        QVERIFY(!page.isEnabled());
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        page.setMeter(meter);
        QVERIFY(!page.isEnabled()); // closed
        meter->open();
        QVERIFY(page.isEnabled());
        QVERIFY(child<QRadioButton>(&page, "radioButtonSpectrum")->isChecked());
        auto *blackbody = child<QRadioButton>(&page, "radioButtonBlackbody");
        QVERIFY(blackbody->isChecked());
        QVERIFY(blackbody->isEnabled());
        QVERIFY(!child<QComboBox>(&page, "comboBoxTemporalSimulationType")->isVisible());
        auto *cct = child<QDoubleSpinBox>(&page, "doubleSpinBoxCCT");
        QCOMPARE(cct->value(), 2856.0);
        QCOMPARE(cct->toolTip(), QStringLiteral("Range: 1000 to 10000 %1K").arg(QChar(0xB0)));
        QVERIFY(child<QCheckBox>(&page, "checkBoxNormalizeY")->isChecked());
        auto *level = child<QDoubleSpinBox>(&page, "doubleSpinBoxNormalYLevel");
        QVERIFY(level->isVisible());
        QCOMPARE(level->value(), 100.0);
        QCOMPARE(level->toolTip(), QStringLiteral("Range: 1 to 10000"));
        QVERIFY(!child<QComboBox>(&page, "comboBoxPhotometricType")->isVisible());
        QVERIFY(!page.hasSetupChanged());
        SondrelTesting::screenshot(&page, QStringLiteral("virtualcolorimetersetup"));
    }

    void editsReachTheMeterAtOnce()
    {
        Sondrel::VirtualColorimeterSetup page;
        page.show();
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        meter->open();
        page.setMeter(meter);
        QSignalSpy changed(&page, &Application::MeterSetupWidget::setupChanged);
        auto const waveformFound = meter->temporalSimulationType();

        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonTemporal"), Qt::LeftButton);
        QCOMPARE(meter->mode(), VirtualColorimeter::Temporal);
        auto *waveform = child<QComboBox>(&page, "comboBoxTemporalSimulationType");
        QVERIFY(waveform->isVisible() && waveform->isEnabled());
        QVERIFY(!child<QRadioButton>(&page, "radioButtonBlackbody")->isVisible());
        QVERIFY(!child<QDoubleSpinBox>(&page, "doubleSpinBoxCCT")->isEnabled());
        QVERIFY(!child<QCheckBox>(&page, "checkBoxNormalizeY")->isEnabled());
        SondrelTesting::screenshot(&page, QStringLiteral("virtualcolorimetersetup-temporal"));
        waveform->setCurrentIndex(3);
        QCOMPARE(meter->temporalSimulationType(), 3);

        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonSpectrum"), Qt::LeftButton);
        auto *daylight = child<QRadioButton>(&page, "radioButtonDaylight");
        QVERIFY(daylight->isEnabled());
        auto *cct = child<QDoubleSpinBox>(&page, "doubleSpinBoxCCT");
        QTest::mouseClick(daylight, Qt::LeftButton);
        QCOMPARE(meter->spectralSimulationType(), Colorimeter::DaylightSimulation);
        QCOMPARE(cct->maximum(), 10000.0); // the range stays the blackbody's
        typeInto(cct, QStringLiteral("6504.5"));
        QCOMPARE(meter->CCT(), 6504.5);

        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonPhotometer"), Qt::LeftButton);
        QCOMPARE(meter->mode(), VirtualColorimeter::Photometer);
        QVERIFY(child<QRadioButton>(&page, "radioButtonBlackbody")->isVisible());
        QVERIFY(!child<QRadioButton>(&page, "radioButtonBlackbody")->isEnabled());

        auto *normalize = child<QCheckBox>(&page, "checkBoxNormalizeY");
        QTest::mouseClick(normalize, Qt::LeftButton);
        QVERIFY(!meter->normalizeY());
        QVERIFY(!child<QDoubleSpinBox>(&page, "doubleSpinBoxNormalYLevel")->isVisible());
        QTest::mouseClick(normalize, Qt::LeftButton);
        typeInto(child<QDoubleSpinBox>(&page, "doubleSpinBoxNormalYLevel"), QStringLiteral("250"));
        QCOMPARE(meter->normalYLevel(), 250.0);

        // Nothing waits to be applied; reset (the dialog's Cancel) puts
        // back what the fresh meter held when the page took it up, and the
        // page shows it.
        QVERIFY(page.apply());
        QCOMPARE(meter->normalYLevel(), 250.0);
        QVERIFY(page.reset());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!page.hasSetupChanged());
        QCOMPARE(meter->normalYLevel(), 100.0);
        QVERIFY(meter->normalizeY());
        QCOMPARE(meter->CCT(), 2856.0);
        QCOMPARE(meter->mode(), VirtualColorimeter::Spectral);
        QCOMPARE(meter->spectralSimulationType(), Colorimeter::BlackbodySimulation);
        QCOMPARE(meter->temporalSimulationType(), waveformFound);
        QVERIFY(waveformFound != 3);
        QCOMPARE(cct->value(), 2856.0);
        QVERIFY(child<QRadioButton>(&page, "radioButtonSpectrum")->isChecked());
        QVERIFY(child<QRadioButton>(&page, "radioButtonBlackbody")->isChecked());
    }

    // A daylight value outside the blackbody range is shown limited and
    // truncated, and the meter keeps it until the user edits.
    void valuesShownLimited()
    {
        Sondrel::VirtualColorimeterSetup page;
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        meter->setCCT(25000.0);
        meter->open();
        page.setMeter(meter);
        auto *cct = child<QDoubleSpinBox>(&page, "doubleSpinBoxCCT");
        QCOMPARE(cct->value(), 10000.0);
        QCOMPARE(meter->CCT(), 25000.0);
        meter->close();
        meter->setCCT(4321.9);
        meter->open();
        QCOMPARE(cct->value(), 4321.0);
        QCOMPARE(meter->CCT(), 4321.9);
    }

    void followsTheMeter()
    {
        Sondrel::VirtualColorimeterSetup page;
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        meter->open();
        page.setMeter(meter);
        QVERIFY(page.isEnabled());
        meter->close();
        QVERIFY(!page.isEnabled());
        meter->setMode(VirtualColorimeter::Temporal);
        meter->open();
        QVERIFY(page.isEnabled());
        QVERIFY(child<QRadioButton>(&page, "radioButtonTemporal")->isChecked());

        // Another kind of meter leaves the page disabled.
        page.setMeter(QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-510")));
        QVERIFY(!page.isEnabled());
    }

    // Once its meter is taken away, the page is disabled and writes nothing
    // into it any more.
    void nothingReachesAMeterThatWent()
    {
        Sondrel::VirtualColorimeterSetup page;
        page.show();
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        meter->open();
        page.setMeter(meter);
        page.setMeter(Meter::MeterPtr());
        QVERIFY(!page.isEnabled());
        auto *cct = child<QDoubleSpinBox>(&page, "doubleSpinBoxCCT");
        cct->setValue(7777.0);
        child<QRadioButton>(&page, "radioButtonTemporal")->click();
        QCOMPARE(meter->CCT(), 2856.0);
        QCOMPARE(meter->mode(), VirtualColorimeter::Spectral);
    }

    // The KV-900's numbers take effect as they are typed: "1,5" and "1,000"
    // in its luminance Y and its colour temperature (which Qt's own boxes
    // read as 15 and 1000) are refused with the reason under the box, stay
    // as typed, and the meter keeps its values, left by Enter or by Tab.
    void groupedDigitsReachNoMeter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leftBy");
        for (char const *box : { "doubleSpinBoxNormalYLevel", "doubleSpinBoxCCT" })
            for (char const *typed : { "1,5", "1,000" })
                for (int key : { int(Qt::Key_Enter), int(Qt::Key_Tab) })
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1 %2 %3")
                                       .arg(QLatin1String(box), QLatin1String(typed),
                                            key == Qt::Key_Tab ? QStringLiteral("Tab")
                                                               : QStringLiteral("Enter"))))
                        << box << typed << key;
    }

    void groupedDigitsReachNoMeter()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, leftBy);
        Sondrel::VirtualColorimeterSetup page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto meter = QSharedPointer<VirtualColorimeter>::create();
        meter->open();
        page.setMeter(meter);
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonSpectrum"), Qt::LeftButton);
        double const level = meter->normalYLevel();
        double const cct = meter->CCT();
        auto *field = child<QDoubleSpinBox>(&page, qPrintable(box));
        QVERIFY(field->isVisible() && field->isEnabled());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key(leftBy));
        QCoreApplication::processEvents();
        QString const reason
            = QStringLiteral("Write decimals after \".\", without \",\" between digits.");
        QCOMPARE(Utils::TypedField::refusal(field), reason);
        Utils::TypedField *watch = Utils::TypedField::of(field);
        QVERIFY(watch && watch->reasonLabel()->isVisible());
        QVERIFY2(watch->reasonLabel()->text().endsWith(reason),
                 qPrintable(watch->reasonLabel()->text()));
        QVERIFY2(field->text().contains(typed), qPrintable(field->text()));
        QCOMPARE(meter->normalYLevel(), level);
        QCOMPARE(meter->CCT(), cct);
        // Closed as its pop-up closes it: the box goes out of sight with
        // the refused text, and Qt's box reads that text as it hides ("1,5"
        // as 15, which the colour temperature's range refuses on its own).
        // The value must stay.
        page.close();
        QVERIFY(meter->normalYLevel() == level && meter->CCT() == cct);
    }
};

VISTREL_TEST(TestVirtualSetup)
#include "tst_virtualsetup.moc"
