// The meter utility's Connection pane writes the meter's setup in one form
// per locale, the one its fields read: with an English (C) locale every
// decimal mark is a point, with a German one a comma (it showed "Exposure
// 22.5 msec(s)." beside fields that take "22,5"); and the exposure read
// there, typed into the Setup pane's exposure box, is taken as that time.
#include "toolvanemainwindow.h"

#include <sondreltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <meter/tcpchannel.h>
#include <sondrel/metersetupsummary.h>
#include <sondrel/toolvaneapplication.h>
#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>
#include <utils/widgets/panewidget.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Shows the pane with that title, as a click on its button does.
bool shownNumbersPane(ToolvaneMainWindow &window, QString const &title)
{
    QToolBar *bar = window.paneWidget()->toolBar();
    for (QAction *action : bar->actions())
        if (action->text() == title) {
            QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
            return true;
        }
    return false;
}

} // namespace

class TestShownNumbers : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    static bool settle(ToolvaneMainWindow &window)
    {
        return CorvaneTesting::jobsSettled(window.application()->activityManager(), 30000);
    }

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_home->filePath(QStringLiteral("config")));
    }

    void oneFormPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        for (char const *locale : { "C", "de_DE" })
            QTest::addRow("%s, Toolvane Connection", locale) << QString::fromLatin1(locale);
    }

    void oneFormPerLocale()
    {
        QFETCH(QString, locale);
        TestSupport::ShownLocale const shownLocale { QLocale(locale) };
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Meter::MeterPtr const meter = window.application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle(window));

        // A fixed exposure of 12.25 ms, set on the Setup pane as a user
        // sets it.
        QVERIFY(shownNumbersPane(window, QStringLiteral("Setup")));
        QWidget *setup = window.paneWidget()->currentWidget();
        auto *automatic = setup->findChild<QCheckBox *>(QStringLiteral("checkBoxExposureMode"));
        auto *exposure
            = setup->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxExposure"));
        QVERIFY(automatic && exposure);
        // The pane shows what it read of the meter before it is changed.
        QVERIFY(SondrelTesting::answered(setup));
        QVERIFY(settle(window));
        if (automatic->isChecked())
            automatic->click();
        QVERIFY(settle(window));
        QTRY_VERIFY(exposure->isEnabled());
        TestSupport::typeInto(
            exposure, QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("25"));
        QVERIFY(settle(window));
        QCOMPARE(exposure->value(), 12.25);

        // What the Connection pane says of the meter's setup.
        QVERIFY(shownNumbersPane(window, QStringLiteral("Connection")));
        QStringList shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shown.clear();
                for (auto *summary : window.findChildren<Sondrel::MeterSetupSummary *>())
                    for (QLabel *label : summary->findChildren<QLabel *>())
                        if (label->isVisible() && label->text().contains(QLatin1String("msec")))
                            shown << label->text();
                return !shown.isEmpty();
            }(),
            10000);
        QStringList const problems = TestSupport::foreignDecimalMarks(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QString const read
            = TestSupport::decimalNumberIn(shown, [](double value) { return value > 0; });
        QVERIFY2(!read.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));

        // Read there, typed into the exposure's box again: taken.
        QVERIFY(shownNumbersPane(window, QStringLiteral("Setup")));
        TestSupport::typeInto(exposure, read);
        QVERIFY2(Utils::TypedField::refusal(exposure).isEmpty(),
                 qPrintable(read + QStringLiteral(": ") + Utils::TypedField::refusal(exposure)));
        QCOMPARE(exposure->value(), TestSupport::shownValue(read));
        meter->close();
        QVERIFY(settle(window));
    }
};

VISTREL_TEST(TestShownNumbers)
#include "tst_shownnumbers.moc"
