/*
 * Draws the raw counts of one reading and measures the wavelength-correction bands against them. A
 * configuration fills two parallel sets of plot items, zones and markers, which start hidden; a
 * reading or a pixel data type then leads to insertCurve(), which rebuilds the curve data, lets
 * every marker measure itself and condenses the results into four numbers. bandPropertyUpdated()
 * goes out only when one of those numbers changed. Bands are measured only in insertCurve(), so
 * the configuration has to be set before the reading whose bands are wanted.
 */
#include "wavelengthalignmentrawpixelsplot.h"

#include <graphyx/rawpixelchartdata.h>
#include <graphyx/rawpixelcurve.h>
#include <pexaro/views/common/plottracker.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/ireading.h>

#include <qwt_picker_machine.h>
#include <qwt_plot.h>

#include <QPen>

namespace Calibrator {
namespace Internal {

// The plot items are held as plain pointers, so whoever deletes one must also take it out of its
// hash. The four numbers are written together through storeBandProperties(), and 0 stands for
// nothing measured.
class WavelengthAlignmentRawPixelsPlotPrivate
{
public:
    // Only key 0 is ever filled, because insertCurve() ignores its identifier.
    QHash<int, Visualization::RawPixelCurve *> curves;
    // Keyed by the band's index in the configuration, as the markers are; displayBands() fills
    // both hashes in the same loop.
    QHash<int, BandZoneItem *> zones;
    QHash<int, BandMarker *> markers;
    QSharedPointer<Meter::IReading> reading;
    double averageBandwidth = 0;
    double primaryPeakBandwidth = 0;
    int peakOfPrimary = 0;
    int peakPixelOfPrimary = 0;
    QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration;
};

} // namespace Internal

WavelengthAlignmentRawPixelsPlot::WavelengthAlignmentRawPixelsPlot(QWidget *parent)
    : Visualization::RawPixelChart(parent)
    , d(new Internal::WavelengthAlignmentRawPixelsPlotPrivate)
{
    // The tracker follows the cursor without a button being pressed, which takes both the
    // always-on mode and the tracker state machine. The picker owns the machine handed to it.
    auto *tracker = new Visualization::PlotTracker(plot()->canvas());
    tracker->setTrackerMode(QwtPicker::AlwaysOn);
    tracker->setStateMachine(new QwtPickerTrackerMachine);
    tracker->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    tracker->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    tracker->setEnabled(true);

    createPlot();
    // Within one thread this connection is direct, so the curve and the four numbers are already
    // up to date when setReading() returns.
    connect(this, &WavelengthAlignmentRawPixelsPlot::readingChanged, this,
            &WavelengthAlignmentRawPixelsPlot::updatePlot);
}

// Defined here because the unique_ptr can delete the private class only where that class is
// complete.
WavelengthAlignmentRawPixelsPlot::~WavelengthAlignmentRawPixelsPlot() = default;

void WavelengthAlignmentRawPixelsPlot::createPlot()
{
    updateAxisTitles();
}

// A null reading is allowed and empties the curve. The signal is emitted even for the same
// reading, so setting it again measures the bands again.
void WavelengthAlignmentRawPixelsPlot::setReading(QSharedPointer<Meter::IReading> reading)
{
    d->reading = std::move(reading);
    emit readingChanged();
}

QSharedPointer<Meter::IReading> WavelengthAlignmentRawPixelsPlot::reading() const
{
    return d->reading;
}

QSharedPointer<Meter::IReading> WavelengthAlignmentRawPixelsPlot::currentReading()
{
    return d->reading;
}

void WavelengthAlignmentRawPixelsPlot::setWavelengthConfiguration(
    QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration)
{
    d->configuration = std::move(configuration);
    // Initialized before displayBands() asks it for the sensor elements and the bands.
    if (d->configuration)
        d->configuration->initialize();
    displayBands();
}

QSharedPointer<Colorimeter::IWavelengthConfiguration>
WavelengthAlignmentRawPixelsPlot::wavelengthConfiguration() const
{
    return d->configuration;
}

void WavelengthAlignmentRawPixelsPlot::setPixelDataType(Colorimeter::PixelDataType type)
{
    // A false result means there is nothing to redraw, and the curve data stays as it is.
    if (!storePixelDataType(type))
        return;
    insertCurve(0);
    plot()->replot();
}

void WavelengthAlignmentRawPixelsPlot::updatePlot()
{
    insertCurve(0);
}

double WavelengthAlignmentRawPixelsPlot::averageBandwidth() const
{
    return d->averageBandwidth;
}

double WavelengthAlignmentRawPixelsPlot::primaryPeakBandwidth() const
{
    return d->primaryPeakBandwidth;
}

int WavelengthAlignmentRawPixelsPlot::peakOfPrimary() const
{
    return d->peakOfPrimary;
}

int WavelengthAlignmentRawPixelsPlot::peakPixelOfPrimary() const
{
    return d->peakPixelOfPrimary;
}

// Compares field by field without stopping at the first difference, so all four values are stored
// before the caller emits and a listener reads a matching set.
bool WavelengthAlignmentRawPixelsPlot::storeBandProperties(double averageBandwidth,
                                                           int peakOfPrimary,
                                                           int peakPixelOfPrimary,
                                                           double primaryPeakBandwidth)
{
    bool changed = false;
    // qFuzzyCompare() is of no use when one side is 0, which is the value for nothing measured.
    // Adding 1 to both sides avoids that: going from 0 to 5.2 compares 1 with 6.2 and counts as a
    // change.
    if (!qFuzzyCompare(1 + d->averageBandwidth, 1 + averageBandwidth)) {
        d->averageBandwidth = averageBandwidth;
        changed = true;
    }
    if (!qFuzzyCompare(1 + d->primaryPeakBandwidth, 1 + primaryPeakBandwidth)) {
        d->primaryPeakBandwidth = primaryPeakBandwidth;
        changed = true;
    }
    if (d->peakOfPrimary != peakOfPrimary) {
        d->peakOfPrimary = peakOfPrimary;
        changed = true;
    }
    if (d->peakPixelOfPrimary != peakPixelOfPrimary) {
        d->peakPixelOfPrimary = peakPixelOfPrimary;
        changed = true;
    }
    return changed;
}

void WavelengthAlignmentRawPixelsPlot::setBandProperties(double averageBandwidth, int peakOfPrimary,
                                                         int peakPixelOfPrimary,
                                                         double primaryPeakBandwidth)
{
    if (storeBandProperties(averageBandwidth, peakOfPrimary, peakPixelOfPrimary,
                            primaryPeakBandwidth))
        emit bandPropertyUpdated();
}

// Pointers obtained earlier from zones() or markers() are dangling after this call, as those
// methods copy the hash but not the items.
void WavelengthAlignmentRawPixelsPlot::removeBands()
{
    for (Internal::BandZoneItem *zone : qAsConst(d->zones)) {
        zone->detach();
        delete zone;
    }
    d->zones.clear();
    for (Internal::BandMarker *marker : qAsConst(d->markers)) {
        marker->detach();
        delete marker;
    }
    d->markers.clear();
}

void WavelengthAlignmentRawPixelsPlot::displayBands()
{
    removeBands();
    // Without a configuration the old bands are gone and only the repaint remains; the axes keep
    // their ranges.
    if (!d->configuration) {
        plot()->replot();
        return;
    }
    plot()->setAxisAutoScale(QwtPlot::yLeft, false);
    // This range lasts until the next insertCurve(), which sets both axes anew. The step of 0
    // leaves the tick spacing to Qwt.
    plot()->setAxisScale(QwtPlot::yLeft, 0, 1024, 0);
    plot()->setAxisAutoScale(QwtPlot::xBottom, false);
    plot()->setAxisScale(QwtPlot::xBottom, 0, d->configuration->sensorElements(), 0);
    QColor zonePen(Qt::lightGray);
    zonePen.setAlpha(100);
    for (int i = 0; i < d->configuration->bandCount(); ++i) {
        auto *zone = new Internal::BandZoneItem(QString());
        zone->setOrientation(Qt::Vertical);
        zone->setPen(QPen(zonePen, 0, Qt::SolidLine));
        zone->setBrush(QBrush(QColor(0, 51, 102, 16), Qt::SolidPattern));
        zone->hide();
        zone->attach(plot());
        zone->setBand(d->configuration->band(i));
        d->zones.insert(i, zone);
        // The index counts from 0 and the label from 1, so the item under key 0 reads "Band 1".
        auto *marker = new Internal::BandMarker(tr("Band %1").arg(i + 1), QwtPlotMarker::VLine);
        marker->hide();
        marker->attach(plot());
        marker->setBand(d->configuration->band(i));
        d->markers.insert(i, marker);
    }
    plot()->replot();
}

// Whatever identifier is passed, the one curve under key 0 is created or reused. The work goes
// from axes to curve to band measurement, all from the same reading.
void WavelengthAlignmentRawPixelsPlot::insertCurve(int)
{
    Visualization::RawPixelCurve *curve = d->curves.value(0);
    QVector<int> const pixels = rawPixels(d->reading);
    plot()->setAxisAutoScale(QwtPlot::yLeft, false);
    plot()->setAxisScale(QwtPlot::yLeft, 0, 65536, 0);
    plot()->setAxisAutoScale(QwtPlot::xBottom, false);
    // The axis follows the number of pixels: 2048 of them give a range of 0 to 2048, with the last
    // one at index 2047.
    plot()->setAxisScale(QwtPlot::xBottom, 0, pixels.size(), 0);
    if (!curve)
        curve = new Visualization::RawPixelCurve;
    curve->setPen(QPen(QColor(0, 0, 255), 1));
    // The curve draws the reading shown now, in the pixel data type shown
    // now: a new reading or type makes a new curve data.
    Meter::IReadingPtr const reading = d->reading;
    Colorimeter::PixelDataType const type = pixelDataType();
    // The lambda holds its own shared pointer, so the reading lives as long as the curve data that
    // draws from it. A null reading, or one that is no colorimeter reading, fails the cast and
    // yields no pixels. The curve owns its data and deletes the previous one here.
    curve->setData(new Visualization::RawPixelChartData([reading, type] {
        auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
        return colorimeter ? colorimeter->pixels(type) : QVector<int>();
    }));
    // A reused curve is already attached, so only a new one is attached here.
    if (curve->plot() != plot())
        curve->attach(plot());
    d->curves.insert(0, curve);

    double sum = 0;
    int count = 0;
    double primaryBandwidth = 0;
    int primaryPeak = 0;
    int primaryPeakPixel = 0;
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> const primary = d->configuration
        ? d->configuration->primaryBand()
        : QSharedPointer<Colorimeter::WavelengthCorrectionBand>();
    for (Internal::BandMarker *marker : qAsConst(d->markers)) {
        marker->updateFromPixels(pixels, d->configuration);
        // A band without a measurable width stays out of the average.
        if (marker->band() && marker->band()->useForAverage() && marker->bandwidth() > 0) {
            sum += marker->bandwidth();
            ++count;
        }
        // The primary band is recognised by pointer identity and reported whether or not it counts
        // for the average. With no primary band its three numbers stay 0.
        if (primary && marker->band() == primary) {
            primaryBandwidth = marker->bandwidth();
            primaryPeak = marker->peak();
            primaryPeakPixel = marker->peakPixel();
        }
    }
    // Widths of 8, 10 and 0 nm give 18 / 2 = 9 nm, since the 0 was not counted. With no band
    // counted the average is 0 and nothing is divided.
    double const average = count >= 1 ? sum / count : 0;
    setBandProperties(average, primaryPeak, primaryPeakPixel, primaryBandwidth);
    plot()->replot();
}

void WavelengthAlignmentRawPixelsPlot::removeCurve(int identifier)
{
    if (!d->curves.contains(identifier))
        return;
    Visualization::RawPixelCurve *curve = d->curves.take(identifier);
    if (curve) {
        curve->detach();
        delete curve;
    }
    plot()->replot();
}

void WavelengthAlignmentRawPixelsPlot::clearCurves()
{
    for (Visualization::RawPixelCurve *curve : qAsConst(d->curves)) {
        if (curve) {
            curve->detach();
            delete curve;
        }
    }
    d->curves.clear();
    plot()->replot();
}

// Only the curve goes; the reading, the bands and the four numbers stay, and the next
// insertCurve() creates a new curve.
void WavelengthAlignmentRawPixelsPlot::reset()
{
    clearCurves();
}

// The identifier has no effect; the pixels are taken from the current reading at every call.
QVector<int> WavelengthAlignmentRawPixelsPlot::rawPixels(int) const
{
    return rawPixels(d->reading);
}

QHash<int, Internal::BandZoneItem *> WavelengthAlignmentRawPixelsPlot::zones() const
{
    return d->zones;
}

QHash<int, Internal::BandMarker *> WavelengthAlignmentRawPixelsPlot::markers() const
{
    return d->markers;
}

// Null before the first insertCurve() and after the curve was removed.
QwtPlotCurve *WavelengthAlignmentRawPixelsPlot::curve() const
{
    return d->curves.value(0);
}

} // namespace Calibrator
