#pragma once

#include "bandmarker.h"
#include "bandzoneitem.h"

#include <graphyx/rawpixelchart.h>

#include <colorimeter/colorimeterenums.h>

#include <qwt_plot_curve.h>

#include <QHash>
#include <QSharedPointer>
#include <QVector>

#include <memory>

namespace Meter {
class IReading;
}

namespace Colorimeter {
class IWavelengthConfiguration;
} // namespace Colorimeter

namespace Calibrator {

namespace Internal {
class WavelengthAlignmentRawPixelsPlotPrivate;
} // namespace Internal

// The raw counts of every sensor pixel of one reading as a curve on the
// raw-pixel chart, with a zone and a marker per wavelength-correction band
// of the meter on top; each refresh measures every band (peak and full
// width at half maximum) and keeps the average bandwidth and the primary
// band's bandwidth, peak and peak pixel. Main thread only.
class WavelengthAlignmentRawPixelsPlot : public Visualization::RawPixelChart
{
    Q_OBJECT

public:
    explicit WavelengthAlignmentRawPixelsPlot(QWidget *parent = nullptr);
    ~WavelengthAlignmentRawPixelsPlot() override;

    void setReading(QSharedPointer<Meter::IReading> reading);
    QSharedPointer<Meter::IReading> reading() const;
    QSharedPointer<Meter::IReading> currentReading();
    void
    setWavelengthConfiguration(QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration);
    QSharedPointer<Colorimeter::IWavelengthConfiguration> wavelengthConfiguration() const;

    double averageBandwidth() const;
    double primaryPeakBandwidth() const;
    int peakOfPrimary() const;
    int peakPixelOfPrimary() const;
    void setBandProperties(double averageBandwidth, int peakOfPrimary, int peakPixelOfPrimary,
                           double primaryPeakBandwidth);

    void displayBands();
    void removeBands();
    void insertCurve(int identifier);
    void removeCurve(int identifier);
    void clearCurves();
    void reset();
    using Visualization::RawPixelChart::rawPixels;
    QVector<int> rawPixels(int identifier) const;
    void createPlot();

    // What the tests look at.
    QHash<int, Internal::BandZoneItem *> zones() const;
    QHash<int, Internal::BandMarker *> markers() const;
    QwtPlotCurve *curve() const;

signals:
    void readingChanged();
    void bandPropertyUpdated();

public slots:
    void setPixelDataType(Colorimeter::PixelDataType type);
    void updatePlot();

private:
    bool storeBandProperties(double averageBandwidth, int peakOfPrimary, int peakPixelOfPrimary,
                             double primaryPeakBandwidth);

    std::unique_ptr<Internal::WavelengthAlignmentRawPixelsPlotPrivate> d;
};

} // namespace Calibrator
