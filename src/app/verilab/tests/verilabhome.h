#pragma once

// What Verilab's tests in process share for every case: a home of its own
// (data and settings, under the program's name as it sets it at start),
// the services object each window is handed and the plug-ins, as the
// program makes them, and the wait until the window has nothing under way.
#include "verilabprogram.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/shell/calibrationmeasurementtypefactory.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/testing/jobssettled.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

inline void useVerilabHome(QTemporaryDir const &home)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QStandardPaths::setTestModeEnabled(false);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       home.filePath(QStringLiteral("config")));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Verilab"));
}

// The services object a window is handed, built as the program builds it:
// a fresh one with the calibration plug-in's measurement kinds registered
// (the plug-in registered them with the object of its initialize()). The
// window adopts it.
inline Calibrator::CalibrationApplication *verilabServices()
{
    auto *const services = new Calibrator::CalibrationApplication;
    services->measurementManager()->registerMeasurementTypeFactory(
        new Calibrator::CalibrationMeasurementTypeFactory(services));
    return services;
}

// The services of the window a test made last: made for it by forWindow(),
// gone with it.
class VerilabServices
{
public:
    Calibrator::CalibrationApplication *forWindow()
    {
        m_last = verilabServices();
        return m_last.data();
    }
    Calibrator::CalibrationApplication *last() const { return m_last.data(); }

private:
    QPointer<Calibrator::CalibrationApplication> m_last;
};

// The plug-ins started as the program starts them; the services object
// they are handed goes once they are up, as every window gets its own.
inline std::unique_ptr<VerilabProgram::Plugins> verilabPlugins()
{
    Calibrator::CalibrationApplication services;
    return std::make_unique<VerilabProgram::Plugins>(services);
}

// No activity runs, no meter is busy and no job for a meter waits to be
// run (a value written from a field is queued off the window's thread, the
// meter not busy until it runs), with the calls queued on the window's
// thread delivered first (an editor that went puts its meter's setup back
// from a queued call).
inline bool verilabSettled(Calibrator::CalibrationApplication *application, int timeout)
{
    return CorvaneTesting::jobsSettled(application->activityManager(), application->meterManager(),
                                       timeout);
}
