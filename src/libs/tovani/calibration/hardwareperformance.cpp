/*
 * Works out the figures of the offset, responsivity and stray-light checks from raw pixel counts,
 * and prepares and takes the single measurement they rest on. The pixel functions are plain
 * arithmetic on their arguments and keep no state. The others work through the session of the
 * given KVMeterParts: a setup goes partly into its setup record and partly to the meter, and
 * measureStep then captures and hands the reading to the step. The meter must be prepared before
 * measureStep is called, since that sets nothing itself.
 */
#include "hardwareperformance.h"

#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/checkverdict.h>
#include <colorimeter/ireadings.h>
#include <meter/busyhelper.h>

#include <QCoreApplication>

#include <cmath>

namespace Tovani {

namespace {

// 1,000,000 / 8333 gives this figure, so converting it back to whole microseconds yields 8333
// again; a plain 120 would give 8333.33.
constexpr double SyncFrequency = 120.00480019200768; // a period of 8333 µs

} // namespace

int darkOffsetOf(QVector<int> const &darkPixels, bool *found)
{
    // 64 bits wide, because the counts of a long row can add up to more than an int holds.
    qint64 sum = 0;
    qint64 count = 0;
    // With 11 pixels only pixel 5 is read; with 10 or fewer the signed bound lies below 5 and the
    // loop does not run.
    for (int i = 5; i <= darkPixels.size() - 6; ++i) {
        int const value = darkPixels.at(i);
        if (value < 0)
            continue;
        sum += value;
        ++count;
    }
    if (found)
        *found = count > 0;
    // The values are not negative, so the integer division rounds down: 7 and 8 give 7.
    return count > 0 ? int(sum / count) : 0;
}

QPair<int, short> responsivityOf(QVector<int> const &pixels)
{
    int largest = 0;
    short at = 0;
    // Nine pixels leave just pixel 4 to look at. The position is returned as a short, so the row
    // may not be longer than that type can index.
    for (int i = 4; i <= pixels.size() - 5; ++i) {
        int const value = pixels.at(i);
        if (value >= 0 && value > largest) {
            largest = value;
            at = short(i);
        }
    }
    return { largest, at };
}

int maximumPixelOf(QVector<int> const &pixels)
{
    if (pixels.isEmpty())
        return 0;
    // Starts from a pixel and not from 0, so that a row of negative values only, say -5 and -2,
    // gives -2.
    int largest = pixels.first();
    for (int value : pixels)
        largest = qMax(largest, value);
    return largest;
}

QVector<int> straylightDataOf(QVector<int> const &pixels, QVector<short> const &straylightPixels,
                              short pixelsToAverage)
{
    QVector<int> data(straylightPixels.size(), 0);
    // The window is always centred and odd: 5 gives pixels -2 to +2, 4 gives the same five, and 0
    // or 1 still gives three.
    int const half = qMax(pixelsToAverage / 2, 1);
    int const n = pixels.size();
    for (int i = 0; i < straylightPixels.size(); ++i) {
        int const centre = straylightPixels.at(i);
        double sum = 0.0;
        int count = 0;
        for (int p = centre - half; p <= centre + half; ++p) {
            // The range test has to come first, since at() may not be called with an index outside
            // the data.
            if (p < 0 || p >= n || pixels.at(p) < 0)
                continue;
            sum += pixels.at(p);
            ++count;
        }
        // Counts 10, 11 and 11 average 10.67 and give 11. The sum is a double, so the fraction is
        // still there for ceil to round up.
        data[i] = count > 0 ? int(std::ceil(sum / count)) : 0;
    }
    return data;
}

double straylightPercentage(int data, int maximum)
{
    return maximum != 0 ? double(data) / double(maximum) * 100.0 : 0.0;
}

namespace {

// The default aperture and primary accessory, no add-on, speed and range 0.
void chooseDefaultElements(KVSetup &setup, KVConfiguration const &configuration)
{
    setup.setApertureId(configuration.defaultApertureId());
    setup.setPrimaryAccessoryId(configuration.defaultPrimaryAccessoryId());
    setup.clearAddonAccessories();
    setup.setSpeedId(0);
    setup.setRangeId(0, Colorimeter::PrimarySensor);
}

} // namespace

bool prepareStepSetup(KVMeterParts *layer, ExposureSetting exposure, char const *stepContext)
{
    Colorimeter::IColorimeter *meter = meterOf(layer);
    if (!meter || !meter->isOpen())
        return reportError(
            layer, -300,
            QCoreApplication::translate(stepContext, "Meter is unavailable for calibration"));
    // The stray-light step writes every setting into the record itself.
    if (exposure == ExposureSetting::Automatic)
        return writeAutomaticSetup(layer);
    // From here on the settings are split: the elements, speed and range go into the record, the
    // rest straight to the meter.
    KVSetup *setup = layer->session().setup();
    KVConfiguration *configuration = layer->session().config();
    if (!setup || !configuration || configuration->isEmpty())
        return false;
    chooseDefaultElements(*setup, *configuration);
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    meter->setExposureMode(Colorimeter::ManualExposure, primary);
    // Manual gets the one second here as well; only prepareMeter leaves the exposure alone for it.
    meter->setExposure(exposure == ExposureSetting::Minimum ? meter->minimumExposure(primary) : 1.0,
                       primary);
    meter->setAverage(1);
    meter->setEnergyMode(0);
    meter->setTriggerMode(Colorimeter::InternalTrigger);
    meter->setSyncMode(Colorimeter::UserSync);
    meter->setSyncFrequency(SyncFrequency);
    meter->setViewShutterMode(Colorimeter::ViewShutterClosed);
    return true;
}

bool writeAutomaticSetup(KVMeterParts *layer)
{
    KVSetup *setup = layer->session().setup();
    KVConfiguration *configuration = layer->session().config();
    if (!setup || !configuration || configuration->isEmpty())
        return false;
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    chooseDefaultElements(*setup, *configuration);
    setup->setExposureMode(Colorimeter::AutomaticExposure, primary);
    setup->setAverage(1);
    setup->setEnergyMode(Colorimeter::EnergyMode0);
    setup->setTriggerMode(Colorimeter::InternalTrigger);
    setup->setSyncMode(Colorimeter::UserSync);
    setup->setSyncFrequency(SyncFrequency);
    setup->setViewShutterMode(Colorimeter::ViewShutterClosed);
    return true;
}

void prepareMeter(KVMeterParts *layer, short average, ExposureSetting exposure)
{
    Colorimeter::IColorimeter *meter = meterOf(layer);
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    // Neither the meter nor the configuration is tested here, so the caller must have an open
    // meter with its configuration read.
    meter->setPrimaryAccessory(layer->session().config()->defaultPrimaryAccessoryId());
    meter->clearAddonAccessories();
    if (meter->meterType() == 102) {
        meter->setSpeed(0);
    } else {
        meter->setColorimeterMode(Colorimeter::PhotometricMode);
        meter->setRange(0, primary);
        meter->setRangeMode(Colorimeter::AutomaticRange, primary);
    }
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(average);
    if (exposure == ExposureSetting::Automatic) {
        meter->setExposureMode(Colorimeter::AutomaticExposure, primary);
    } else {
        meter->setExposureMode(Colorimeter::ManualExposure, primary);
        // Manual switches the mode only, so an exposure the process set earlier is not overwritten
        // from here.
        if (exposure != ExposureSetting::Manual)
            meter->setExposure(
                exposure == ExposureSetting::Minimum ? meter->minimumExposure(primary) : 1.0,
                primary);
    }
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
}

bool measureStep(KVMeterParts *layer, Meter::ICalibrationStep *step, char const *processContext)
{
    Colorimeter::IColorimeter *meter = meterOf(layer);
    Meter::BusyHelper guard(meter);
    if (guard.isPreviouslyBusy())
        return reportError(layer, -1, QCoreApplication::translate(processContext, "Meter is busy"));
    // Cleared only after the busy test: a call refused as busy keeps the step's earlier readings,
    // while a failed measurement leaves it with none.
    step->clearReadings();
    if (!layer->readings().measure(true))
        return false;
    Meter::IReadingPtr reading = meter->reading();
    // A reading of another kind becomes a null one, and the call still returns true, so a caller
    // has to test the step's reading before using it.
    if (!dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data()))
        reading.reset();
    step->setReading(reading);
    return true;
}

QString verdictLines(Colorimeter::CheckVerdict const &verdict)
{
    QString lines = Colorimeter::verdictLine(verdict);
    if (!verdict.reason.isEmpty())
        lines += QLatin1Char('\n') + verdict.reason;
    return lines;
}

} // namespace Tovani
