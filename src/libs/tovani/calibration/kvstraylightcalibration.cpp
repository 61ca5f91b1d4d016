/*
 * Relates the signal at a few chosen pixels to the strongest pixel of the same reading and reports
 * each as a percentage. The process holds the pixel list, picked by model in initialize, and the
 * averaging width; the step holds the numbers of its last reading. The step asks the process for
 * pixels and width whenever it needs them and keeps no copy, so initialize has to fill the list
 * before a reading is taken, or the step has no pixels to evaluate.
 */
#include "kvstraylightcalibration.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ireadings.h>

#include <QVector>

namespace Tovani {
namespace Internal {

class KVStraylightCalibrationPrivate
{
public:
    QVector<short> straylightPixels;
    // Read by the step at each takeCounts, so a change applies from the next reading on and leaves
    // stored data alone.
    short pixelsToAverage = 3;
};

class KVStraylightCalibrationStepPrivate
{
public:
    // Plain pointer, not owned by the step. While it is null the step reports no pixels.
    KVStraylightCalibration *process = nullptr;
    // One value for each pixel of the process's list at the time of the reading, in the same
    // order.
    QVector<int> pixelData;
    int maximumPixelData = 0;
};

} // namespace Internal

using namespace Internal;

// The process

KVStraylightCalibration::KVStraylightCalibration(KVCalibrationBundle *bundle,
                                                 KVMeterParts *colorimeter)
    : KVStraylightCheck(bundle, colorimeter, ExposureSetting::Automatic,
                        QStringLiteral("Stray light"))
    , d(new KVStraylightCalibrationPrivate)
{ }

KVStraylightCalibration::~KVStraylightCalibration() = default;

bool KVStraylightCalibration::initialize()
{
    // The model is looked up only after the base has succeeded; on failure the pixel list stays as
    // it was.
    if (!KVStraylightCheck::initialize())
        return false;
    int const model = layer()->session().config()->modelNumber();
    // A model other than these two gets an empty list: its report shows the maximum and no pixel
    // lines.
    if (model == 610)
        d->straylightPixels = { 50, 70, 90 };
    else if (model == 550)
        d->straylightPixels = { 30, 40, 50 };
    else
        d->straylightPixels.clear();
    return true;
}

KVStraylightCalibrationStep *KVStraylightCalibration::makeStep(Spectrane::RadiometricType type)
{
    return new KVStraylightCalibrationStep(this, layer(), type);
}

QString KVStraylightCalibration::reportOf(KVStraylightCalibrationStep &step) const
{
    QString text = QStringLiteral("Maximum raw data =  %1\n\nStray light @ Pixel\n")
                       .arg(step.maximumPixelData());
    // The loop follows the process's present list, while the data are those of the last reading.
    // In the format, the percent sign after %4 has no digit behind it and is printed as it stands.
    for (int i = 0; i < step.straylightPixelsCount(); ++i)
        text += QStringLiteral("                    %1 = (%2 / %3) = %4%\n")
                    .arg(step.straylightPixelIndex(short(i)))
                    .arg(step.straylightPixelData(short(i)))
                    .arg(step.maximumPixelData())
                    .arg(step.straylight(short(i)), 0, 'f', 2);
    return text;
}

short KVStraylightCalibration::pixelsToAverage() const
{
    return d->pixelsToAverage;
}

void KVStraylightCalibration::setPixelsToAverage(short pixels)
{
    if (pixels != d->pixelsToAverage)
        d->pixelsToAverage = pixels;
}

int KVStraylightCalibration::straylightPixelsCount() const
{
    return d->straylightPixels.size();
}

short KVStraylightCalibration::straylightPixelIndex(short index) const
{
    // For model 610, index 1 gives pixel 70 and index 3 gives 0. Since 0 is also a pixel number,
    // callers bound the index by straylightPixelsCount instead of testing the result.
    return index >= 0 && index < d->straylightPixels.size() ? d->straylightPixels.at(index)
                                                            : short(0);
}

// The step

KVStraylightCalibrationStep::KVStraylightCalibrationStep(KVStraylightCalibration *process,
                                                         KVMeterParts *colorimeter,
                                                         Spectrane::RadiometricType type)
    : KVHardwareCheckStep(process, colorimeter, type, ExposureSetting::Automatic)
    , d(new KVStraylightCalibrationStepPrivate)
{
    d->process = process;
}

KVStraylightCalibrationStep::~KVStraylightCalibrationStep() = default;

void KVStraylightCalibrationStep::takeCounts(Colorimeter::IColorimeterReading *counts)
{
    int const count = straylightPixelsCount();
    d->maximumPixelData = 0;
    // Sized and zeroed before the null test, so without a reading each listed pixel shows 0 and
    // nothing of an earlier reading remains.
    d->pixelData = QVector<int>(count, 0);
    if (!counts)
        return;
    QVector<int> const pixels = counts->pixels(Colorimeter::CorrectedPixelData);
    // The list is gathered in index order, so that entry i of the result belongs to pixel i of the
    // report.
    QVector<short> indices(count);
    for (int i = 0; i < count; ++i)
        indices[i] = straylightPixelIndex(short(i));
    d->maximumPixelData = maximumPixelOf(pixels);
    d->pixelData
        = straylightDataOf(pixels, indices, d->process ? d->process->pixelsToAverage() : short(3));
}

int KVStraylightCalibrationStep::maximumPixelData() const
{
    return d->maximumPixelData;
}

int KVStraylightCalibrationStep::straylightPixelsCount() const
{
    return d->process ? d->process->straylightPixelsCount() : 0;
}

short KVStraylightCalibrationStep::straylightPixelIndex(short index) const
{
    return d->process ? d->process->straylightPixelIndex(index) : short(0);
}

int KVStraylightCalibrationStep::straylightPixelData(short index) const
{
    return index >= 0 && index < d->pixelData.size() ? d->pixelData.at(index) : 0;
}

double KVStraylightCalibrationStep::straylight(short index) const
{
    // An index without a pixel gives 0.0 before any division is asked for.
    if (index < 0 || index >= straylightPixelsCount())
        return 0.0;
    return straylightPercentage(straylightPixelData(index), maximumPixelData());
}

} // namespace Tovani
