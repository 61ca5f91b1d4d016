#pragma once

// What the tests of Verilab's window against the served KV-610 share: a home
// of their own with the program's plug-ins (a fresh application object for
// each window), boxes answered, the window's commands, modes and tools, and
// the meter added and opened as a user has it.
#include "calibrationmainwindow.h"
#include "verilabhome.h"
#include "verilabprogram.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/itool.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/calibrate/icalibrationprocessstatus.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/tools/hardwareserializationtool.h>
#include <mendora/tools/toolsmode.h>
#include <mendora/tools/wavelengthalignmenttool.h>
#include <meter/tcpchannel.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/servedmeter.h>

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// The pages from which the capture command starts a job (or, for a
// cancelled calibration, from which Cancel ends it).
enum class VerilabJob {
    Capture,
    CalibrationCapture,
    CalibrationCancelled,
    Inspect,
    AlignmentTool,
    HardwareSerialRead
};

class VerilabServedTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;
    std::unique_ptr<VerilabProgram::Plugins> m_plugins;
    TestSupport::ServedMeter m_served;
    Meter::MeterPtr m_meter;
    // The served meter's address, once openMeter() has started it.
    QString m_address;

    // The services of the window the test made last.
    static inline VerilabServices s_services;
    static Calibrator::CalibrationApplication *application() { return s_services.last(); }
    static Application::ActivityManager *activities() { return application()->activityManager(); }
    static QAction *command(char const *identifier)
    {
        return application()->actionManager()->action(QByteArray(identifier));
    }
    static QToolButton *button(CalibrationMainWindow &window, char const *identifier)
    {
        auto *bar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
        return bar ? qobject_cast<QToolButton *>(bar->widgetForAction(command(identifier)))
                   : nullptr;
    }
    template<typename T> static T *mode(CalibrationMainWindow &window)
    {
        for (int position = 0; position < window.workspace()->modeCount(); ++position)
            if (auto *found = dynamic_cast<T *>(window.workspace()->mode(position)))
                return found;
        return nullptr;
    }
    static bool settle() { return verilabSettled(application(), 60000); }
    static Calibrator::WavelengthAlignmentTool *alignmentTool(CalibrationMainWindow &window)
    {
        for (auto const &tool : mode<Calibrator::ToolsMode>(window)->tools())
            if (auto *found = qobject_cast<Calibrator::WavelengthAlignmentTool *>(tool.data()))
                return found;
        return nullptr;
    }

    // The hardware serialization tool's buttons (the Tools mode's first
    // tool).
    static Calibrator::HardwareSerializationToolStatus *
    hardwareStatus(CalibrationMainWindow &window)
    {
        for (auto const &tool : mode<Calibrator::ToolsMode>(window)->tools())
            if (auto *found = qobject_cast<Calibrator::HardwareSerializationTool *>(tool.data()))
                return found->status();
        return nullptr;
    }

    // The window with the served KV-610 open and selected, as a user has
    // it after adding the meter.
    void openMeter(CalibrationMainWindow &window)
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        m_address = address;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(address), false, true);
        QVERIFY(m_meter);
        QVERIFY(m_meter->open());
        QVERIFY(settle());
    }

    // The verification of the process with that title, opened from its row
    // of the Calibrate mode and led to the page that captures: its editor
    // in *editor (none when a step failed).
    void openVerification(CalibrationMainWindow &window, QString const &title,
                          Calibrator::ICalibrationEditor **editor)
    {
        *editor = nullptr;
        command("Calibration.Mode.Calibrate")->trigger();
        auto *calibrate = mode<Calibrator::CalibrateMode>(window);
        QVERIFY(calibrate);
        QTRY_VERIFY(!calibrate->statusPanel()->rows().isEmpty());
        QPushButton *verify = nullptr;
        for (Calibrator::ICalibrationProcessStatus *row : calibrate->statusPanel()->rows())
            if (row->processTitle() == title)
                verify = row->titleStrip()->action2();
        QVERIFY(verify && verify->isEnabled());
        QTest::mouseClick(verify, Qt::LeftButton);
        Calibrator::ICalibrationEditor *opened = calibrate->openEditor();
        QVERIFY(opened);
        for (int page = 0; page < 4 && !opened->canCapture() && opened->canNext(); ++page)
            opened->next();
        QVERIFY(opened->canCapture());
        *editor = opened;
    }

    // The page from which the capture command starts the job.
    void prepare(CalibrationMainWindow &window, VerilabJob job)
    {
        switch (job) {
        case VerilabJob::Capture:
            command("Calibration.Mode.Test")->trigger();
            break;
        case VerilabJob::CalibrationCapture:
        case VerilabJob::CalibrationCancelled: {
            Calibrator::ICalibrationEditor *editor = nullptr;
            openVerification(window, QStringLiteral("Offset Calibration"), &editor);
            if (!editor)
                return;
            if (job == VerilabJob::CalibrationCancelled) {
                // The meter set up for the calibration's captures, as an
                // editor does: its setup goes back when the editor ends.
                auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(m_meter.data());
                QVERIFY(colorimeter);
                colorimeter->setExposure(colorimeter->exposure() * 2.0 + 1.0);
                application()->setConfirmOnCancel(false);
            }
            break;
        }
        case VerilabJob::Inspect:
            command("Calibration.Mode.Inspect")->trigger();
            break;
        case VerilabJob::AlignmentTool: {
            command("Calibration.Mode.Tools")->trigger();
            Calibrator::WavelengthAlignmentTool *tool = alignmentTool(window);
            QVERIFY(tool && tool->status());
            QTRY_VERIFY(tool->status()->isEnabled());
            QTest::mouseClick(tool->status()->runButton(), Qt::LeftButton);
            QVERIFY(tool->editor() && tool->editor()->isVisible());
            break;
        }
        case VerilabJob::HardwareSerialRead: {
            command("Calibration.Mode.Tools")->trigger();
            Calibrator::HardwareSerializationToolStatus *status = hardwareStatus(window);
            QVERIFY(status);
            QTRY_VERIFY(status->verifyButton()->isEnabled());
            break;
        }
        }
        QTRY_VERIFY(command("Varnelle.Meter.Read")->isEnabled());
    }

    // The wavelength-alignment tool opened and capturing without pause,
    // its readings shown.
    void captureLiveAlignment(CalibrationMainWindow &window)
    {
        openMeter(window);
        if (QTest::currentTestFailed())
            return;
        prepare(window, VerilabJob::AlignmentTool);
        if (QTest::currentTestFailed())
            return;
        command("Varnelle.Meter.Read")->trigger();
        QTRY_VERIFY(activities()->canStop());
        QTRY_VERIFY(alignmentTool(window)->editor()->hintLabel()->isHidden());
    }

private slots:
    void initTestCase()
    {
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }

    void cleanupTestCase() { m_boxes.reset(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        useVerilabHome(*m_home);
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"),
                             m_home->filePath(QStringLiteral("storage")));
        m_boxes->clearAsked();
        m_plugins = verilabPlugins();
    }

    void cleanup()
    {
        m_served.resume();
        m_meter.clear();
        m_plugins.reset();
        m_served.kill();
    }
};
