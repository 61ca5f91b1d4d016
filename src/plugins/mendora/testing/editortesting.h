#pragma once

// What the calibration editor tests share: a capture run as Ctrl+R runs it,
// and the simulated meter's pixel records.

#include "mendoratesting.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationcaptureactivity.h>

#include <corvane/activities/activitymanager.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QVector>

#include <atomic>
#include <memory>

namespace MendoraTest {

// Ctrl+R as the host does it: a capture of the meter for the editor,
// through the shell's activity, waited for to its end.
inline bool captureForEditor(Meter::MeterPtr const &meter, Calibrator::ICalibrationEditor &editor)
{
    Application::ActivityManager *activities = editor.application()->activityManager();
    bool finished = false;
    QObject context;
    QObject::connect(activities, &Application::ActivityManager::stateChanged, &context,
                     [&finished](Application::Activity::ActivityState state) {
                         if (state == Application::Activity::Finished)
                             finished = true;
                     });
    auto *activity = new Calibrator::CalibrationCaptureActivity(meter, editor);
    auto gone = std::make_shared<std::atomic<bool>>(false);
    // Direct: set on the capture's own thread, which deletes the activity
    // once everything it started has ended.
    QObject::connect(activity, &QObject::destroyed, [gone] { gone->store(true); });
    activities->addActivity(activity);
    bool const ended
        = QTest::qWaitFor([&finished, &gone] { return finished && gone->load(); }, 60000);
    // The readings and the meter's last reports were posted to this thread
    // before the activity went: deliver them before the checks that follow.
    QCoreApplication::sendPostedEvents();
    return ended;
}

// Until the editor's Finish has ended (its end taken, its box answered) or
// the editor has gone with it; false when it had not within a minute.
inline bool finishEnded(Calibrator::ICalibrationEditor *editor)
{
    QPointer<Calibrator::ICalibrationEditor> const held(editor);
    return QTest::qWaitFor([&held] { return !held || !held->isFinishing(); }, 60000);
}

// A simulated meter whose pixel records (command 12) have these
// light-minus-dark counts over a dark level of 1000; not yet opened.
inline std::unique_ptr<SimulatedMeter> meterWithPixelDifference(KVImages::Meter const &description,
                                                                QVector<int> const &difference)
{
    std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(description));
    QVector<quint16> light(difference.size()), dark(difference.size(), 1000);
    for (int i = 0; i < difference.size(); ++i)
        light[i] = quint16(1000 + difference.at(i));
    QByteArray const record
        = KVImages::pixelRecord(description, light, dark, KVImages::Conditions());
    kv->simulator->setRecordScript([record](int, short command, QByteArray const &) {
        return command == 12 ? record : QByteArray();
    });
    return kv;
}

// The same on a simulated KV-610 ("12345").
inline std::unique_ptr<SimulatedMeter> kv610WithPixelDifference(QVector<int> const &difference)
{
    return meterWithPixelDifference(KVImages::kv610("12345"), difference);
}

} // namespace MendoraTest
