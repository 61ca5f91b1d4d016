#include "colourviewstesting.h"

#include "pexarotesting.h"

#include <pexaro/colorimeterworkspace.h>
#include <pexaro/core/labmeasurement.h>
#include <pexaro/core/standardmeasurement.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activitymanager.h>
#include <corvane/iapplication.h>
#include <corvane/metermanager.h>
#include <spectrane/cie.h>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace ColourViewsTesting {

Spectrane::Tristimulus const D65(95.047, 100.0, 108.883);
Spectrane::Tristimulus const A(109.850, 100.0, 35.585);

Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value)
{
    return QSharedPointer<Colorimeter::TristimulusReading>::create(
        value, Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc());
}

Application::IMeasurementPtr standard(Spectrane::Tristimulus const &value, QString const &name,
                                      QColor const &color)
{
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(tristimulusReading(value));
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr lab(Spectrane::Tristimulus const &reference,
                                 Spectrane::Tristimulus const &sample, QString const &name)
{
    auto m = QSharedPointer<Pexaro::LabMeasurement>::create(tristimulusReading(reference),
                                                            tristimulusReading(sample));
    m->setName(name);
    return m;
}

Spectrane::ColorProfile srgb()
{
    Spectrane::ColorProfile profile;
    profile.setName(QStringLiteral("sRGB"));
    profile.setRed(Spectrane::CIE::Yxy_to_XYZ(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::CIE::Yxy_to_XYZ(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::CIE::Yxy_to_XYZ(7.22, 0.15, 0.06));
    profile.setWhite(D65);
    profile.setGamma(2.2);
    profile.setCompanding(Spectrane::ColorProfile::Gamma);
    return profile;
}

bool saveScreenshot(QImage const &image, QString const &name)
{
    QString const dir = QStringLiteral(SCREENSHOT_DIR);
    return QDir().mkpath(dir) && !image.isNull()
        && image.save(QStringLiteral("%1/%2.png").arg(dir, name));
}

bool captureFromKV900(PexaroTesting::Fixture &fixture, Pexaro::ColorimeterWorkspace &workspace,
                      QList<double> const &kelvins)
{
    QSharedPointer<Meter::IMeter> const kv900 = fixture.addKV900();
    auto *meter = dynamic_cast<Colorimeter::VirtualColorimeter *>(kv900.data());
    if (!meter)
        return false;
    Application::MeterManager *meters = fixture.application()->meterManager();
    Application::ActivityManager *activities = fixture.application()->activityManager();
    meters->setTimerEnabled(false);
    QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
    for (double kelvin : kelvins) {
        int const before = added.count();
        meter->setCCT(kelvin);
        // One activity at a time: a capture started while the last one is
        // still ending would be refused.
        if (!QTest::qWaitFor(
                [&] { return workspace.canCapture() && !activities->runningActivity(); }, 10000))
            return false;
        workspace.capture();
        if (!QTest::qWaitFor([&] { return added.count() > before; }, 10000))
            return false;
    }
    return true;
}

} // namespace ColourViewsTesting
