// Every typed field of the calibration program with a served meter: the
// sidebar, the four modes (each calibration editor's pages while they can
// be walked without a capture, the Inspect references, each tool) and the
// meter, light-source and lamp dialogs. The fields are found in the widget
// trees and given the texts validators used to turn into other numbers
// ("-1" became 1, "1e999" 1999, "1e39" 139); each is kept as typed or
// refused with its reason, and the meter's flash is the same after every
// refusal.
#include "calibrationmainwindow.h"
#include "verilabhome.h"
#include "verilabprogram.h"

#include <colorimeter/colorimeterenums.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationmodes.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/lampdatawidget.h>
#include <mendora/sidebar/lampswidget.h>
#include <mendora/tools/toolsmode.h>
#include <meter/tcpchannel.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QList<QPointer<QDialog>> verilabFieldsDialogs;

template<typename T> T *verilabFieldsMode(CalibrationMainWindow &window)
{
    for (int position = 0; position < 4; ++position)
        if (auto *mode = dynamic_cast<T *>(window.workspace()->mode(position)))
            return mode;
    return nullptr;
}

} // namespace

class TestVerilabFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<VerilabProgram::Plugins> m_plugins;
    // The dialogs of the walk; the boxes it runs to their end, each
    // answered as Escape would (a question's No); a box opened beside the
    // window is walked as shown.
    std::unique_ptr<TestSupport::DialogAnswers> m_answers;

    // The services of the window the test made last.
    static inline VerilabServices s_services;
    static Calibrator::CalibrationApplication *application() { return s_services.last(); }

    static bool settle() { return verilabSettled(application(), 30000); }

    // A dialog the test's action runs to its end: walked, then closed.
    void walkModal(TestSupport::TypedFieldWalk &walk, std::function<void()> open)
    {
        bool walked = false;
        m_answers->answerNext([&](QDialog *dialog) {
            walked = true;
            dialog->show();
            walk.walk(dialog);
            dialog->reject();
            return dialog->result();
        });
        open();
        QVERIFY(walked);
    }

private slots:
    void initTestCase()
    {
        m_answers.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::EscapeButton,
                                                       TestSupport::MessageBoxAnswers::ShowOpened));
        m_answers->onOpened([](QDialog *dialog) { verilabFieldsDialogs << dialog; });
    }

    void cleanupTestCase() { m_answers.reset(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        useVerilabHome(*m_home);
        verilabFieldsDialogs.clear();
        m_plugins = verilabPlugins();
    }

    void cleanup() { m_plugins.reset(); }

    void everyTypedField_data()
    {
        QTest::addColumn<QString>("model");
        // Fields the walk must find among others (object names).
        QTest::addColumn<QStringList>("found");
        QTest::newRow("KV-610") << "KV-610" << QStringList { "lineEditReferenceY",
                                                             "lineEditReferenceCIEx",
                                                             "lineEditReferenceCCTuvDev",
                                                             "lineEditCorrection",
                                                             "lineEditAlias",
                                                             "doubleSpinBoxExposure",
                                                             "doubleSpinBoxDuration",
                                                             "spinBoxCaptures",
                                                             "lineEditName",
                                                             "dateEditCalibrationDue" };
        QTest::newRow("KV-410") << "KV-410"
                                << QStringList { "lineEditReferenceY", "lineEditAlias",
                                                 "spinBoxAverage" };
    }

    void everyTypedField()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, found);
        QTemporaryDir flash;
        TestSupport::ServedMeter served;
        QString const address = served.start(
            QStringLiteral(KVSIMULATOR_SERVE),
            { QStringLiteral("--model"), model, QStringLiteral("--flash-folder"), flash.path() });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Application::MeterManager *meters = application()->meterManager();
        Meter::MeterPtr const meter
            = meters->addMeter(model.toLatin1(), Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle());
        meters->setSelectedMeter(meter);
        QVERIFY(settle());

        TestSupport::TypedFieldWalk walk;
        walk.screensFolder = QStringLiteral(VISTREL_BUILD_DIR "/screenshots");
        walk.screensPrefix = QStringLiteral("verilab-fields-") + model;
        walk.watchFlash(flash.path(), [] { settle(); });
        // The meter's channel is checked by its form (its own tests); the
        // names of light sources and lamps take any text.
        walk.freeText
            = QStringList { QStringLiteral("comboBoxChannel"), QStringLiteral("lineEditName") };
        // The fields a switch shows: manual exposure and range, a manual
        // sync frequency, the capture settings' wait and count.
        walk.switches = QStringList { QStringLiteral("checkBoxExposureMode"),
                                      QStringLiteral("checkBoxRangeMode") };
        walk.choices.insert(QStringLiteral("comboBoxSync"), QStringLiteral("Manual"));
        walk.choices.insert(QStringLiteral("comboBoxTimer"), QStringLiteral("wait for"));
        walk.choices.insert(QStringLiteral("comboBoxRepeat"), QStringLiteral("for next"));
        meters->setTimerEnabled(true);
        walk.walk(&window);

        // The dialogs of the sidebar and of the meter commands.
        QAction *setup = application()->actionManager()->action("Varnelle.Meter.Setup");
        QVERIFY(setup);
        setup->trigger();
        QVERIFY(!verilabFieldsDialogs.isEmpty());
        for (QPointer<QDialog> const &dialog : verilabFieldsDialogs) {
            if (!dialog)
                continue;
            walk.walk(dialog);
            dialog->reject();
        }
        // The meter form Add opens beside the window.
        int const opened = verilabFieldsDialogs.size();
        application()->actionManager()->action("Varnelle.Meter.Add")->trigger();
        QCOMPARE(verilabFieldsDialogs.size(), opened + 1);
        if (QPointer<QDialog> const add = verilabFieldsDialogs.last()) {
            walk.walk(add);
            add->reject();
        }
        for (auto *sources : window.findChildren<Calibrator::LampDataWidget *>())
            walkModal(walk, [sources] { sources->addAction()->trigger(); });
        for (auto *lamps : window.findChildren<Calibrator::LampsWidget *>())
            walkModal(walk, [lamps] { lamps->addAction()->trigger(); });
        walk.taken();

        // Every editor of the Calibrate mode, page by page while Next needs
        // no capture.
        auto *calibrate = verilabFieldsMode<Calibrator::CalibrateMode>(window);
        QVERIFY(calibrate);
        window.workspace()->switchToMode(Calibrator::CalibrationModeCalibrate);
        for (int type = Colorimeter::DarkCalibration; type <= Colorimeter::AbsoluteCalibration;
             ++type) {
            calibrate->launchCalibration(type);
            QPointer<Calibrator::ICalibrationEditor> editor = calibrate->openEditor();
            if (!editor)
                continue;
            for (int page = 0; page < 6 && editor; ++page) {
                walk.walk(editor);
                auto *next = editor->findChild<QPushButton *>(QStringLiteral("pushButtonNext"));
                if (!next || !next->isVisible() || !next->isEnabled())
                    break;
                next->click();
                QVERIFY(settle());
            }
            QVERIFY(QMetaObject::invokeMethod(calibrate, "onExitCalibration"));
            QVERIFY(settle());
            walk.taken();
        }

        // The Inspect references, for both inspections.
        window.workspace()->switchToMode(Calibrator::CalibrationModeInspect);
        QVERIFY(settle());
        walk.walk(&window);
        for (auto *choice : window.findChildren<QToolButton *>()) {
            if (!choice->objectName().startsWith(QLatin1String("toolButtonSelect"))
                || !choice->isVisible() || !choice->isEnabled())
                continue;
            // The inspection chosen reads its meter first: a user waits
            // for the page to come back on before typing.
            choice->click();
            QVERIFY(settle());
            walk.walk(&window);
        }

        window.workspace()->switchToMode(Calibrator::CalibrationModeTest);
        QVERIFY(settle());
        walk.walk(&window);

        auto *tools = verilabFieldsMode<Calibrator::ToolsMode>(window);
        QVERIFY(tools);
        window.workspace()->switchToMode(Calibrator::CalibrationModeTools);
        for (int id = 0; id < tools->tools().size(); ++id) {
            QVERIFY(QMetaObject::invokeMethod(tools, "openTool", Q_ARG(int, id)));
            QVERIFY(settle());
            walk.walk(&window);
            QVERIFY(QMetaObject::invokeMethod(tools, "closeTool"));
            QVERIFY(settle());
            walk.taken();
        }
        window.workspace()->switchToMode(Calibrator::CalibrationModeCalibrate);

        // Each problem logged whole: a failure's message holds only the first.
        QVERIFY(TestSupport::noFaults(walk.problems));
        meters->setTimerEnabled(false);
        for (QString const &field : found)
            QVERIFY2(walk.found(field),
                     qPrintable(field + QStringLiteral(" not among ")
                                + walk.walked.join(QStringLiteral(", "))));
        // Each of them holds its rule; a light source's name takes any text.
        QStringList refusing = found;
        refusing.removeAll(QStringLiteral("lineEditName"));
        QStringList const unrefused = walk.unrefused(refusing);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        meter->close();
        QVERIFY(settle());
    }
};

VISTREL_TEST(TestVerilabFields)
#include "tst_verilabfields.moc"
