#pragma once

#include <colorimeter/colorimeterenums.h>

#include <QHash>
#include <QImage>
#include <QSharedPointer>
#include <QVector>
#include <QWidget>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_series_data.h>

#include <memory>

class QwtPlotGrid;

namespace Meter {
class IReading;
}

namespace Colorimeter {
class IWavelengthConfiguration;
class WavelengthCorrectionBand;
} // namespace Colorimeter

namespace Calibrator {

class WavelengthAlignmentRawPixelsPlot;

namespace Internal {

class WavelengthAlignmentRawPixelsPlotPrivate;

// The full width at half maximum, in pixels, of the highest line between
// `start` and `end` (inclusive): the distance between the two linearly
// interpolated half-maximum crossings, each sought within `window` pixels
// of the peak. 0 for no data or a negative index or window; -1 when a
// crossing is not inside the window (or the pixel range).
double fullWidthAtHalfMaximum(QVector<int> const &pixels, int start, int end, int window);

class Plot : public QwtPlot
{
public:
    explicit Plot(QWidget *parent = nullptr);
    ~Plot() override;
};

class PlotTracker : public QwtPlotPicker
{
public:
    explicit PlotTracker(QWidget *canvas);
    ~PlotTracker() override;

protected:
    QwtText trackerTextF(QPointF const &position) const override;
};

class RawPixelCurve : public QwtPlotCurve
{
public:
    explicit RawPixelCurve(QString const &title = QString());
    ~RawPixelCurve() override;

    QSharedPointer<Meter::IReading> reading;

protected:
    void fillCurve(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                   QRectF const &canvasRect, QPolygonF &polygon) const override;
};

// The curve's samples, fetched from the reading on every call: no copy of
// the pixels is kept.
class RawPixelChartData : public QwtSeriesData<QPointF>
{
public:
    RawPixelChartData(WavelengthAlignmentRawPixelsPlot const &plot,
                      QSharedPointer<Meter::IReading> reading);
    ~RawPixelChartData() override;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;
    void setRectOfInterest(QRectF const &rect) override;

    QVector<int> rawPixels() const;

private:
    WavelengthAlignmentRawPixelsPlot const &m_plot;
    mutable QRectF m_bounds;
    QSharedPointer<Meter::IReading> m_reading;
    // The reading's pixels of the plot's data type, taken once: a new data
    // object is made when the reading or the type changes.
    QVector<int> m_pixels;
};

class BandZoneItem : public QwtPlotZoneItem
{
public:
    explicit BandZoneItem(QString const &title = QString());
    ~BandZoneItem() override;

    void setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band);
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band() const { return m_band; }

private:
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> m_band;
};

class BandMarker : public QwtPlotMarker
{
public:
    BandMarker(QString const &title, QwtPlotMarker::LineStyle style);
    ~BandMarker() override;

    void setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band);
    void
    updateFromPixels(QVector<int> pixels,
                     QSharedPointer<Colorimeter::IWavelengthConfiguration> const &configuration);

    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band() const { return m_band; }
    double bandwidth() const { return m_bandwidth; }
    int peak() const { return m_peak; }
    int peakPixel() const { return m_peakPixel; }

    // Where the label is drawn on a canvas of that area: centred over the
    // band at the top, one row lower for every label to its left it would
    // otherwise cover (bands close together), and kept inside the canvas.
    QRectF labelArea(QRectF const &canvasRect) const;

protected:
    void drawLabel(QPainter *painter, QRectF const &canvasRect,
                   QPointF const &position) const override;

private:
    // The label's area in its own row, before it is moved down.
    QRectF labelSpan(QRectF const &canvasRect) const;

    QSharedPointer<Colorimeter::WavelengthCorrectionBand> m_band;
    double m_bandwidth = 0;
    int m_peak = 0;
    int m_peakPixel = 0;
};

} // namespace Internal

// The raw counts of every sensor pixel of one reading as a curve, with a
// zone and a marker per wavelength-correction band of the meter; each
// refresh measures every band (peak and full width at half maximum) and
// keeps the average bandwidth and the primary band's bandwidth, peak and
// peak pixel. Main thread only.
class WavelengthAlignmentRawPixelsPlot : public QWidget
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
    Colorimeter::PixelDataType pixelDataType() const;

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
    QVector<int> rawPixels(QSharedPointer<Meter::IReading> reading) const;
    QVector<int> rawPixels(int identifier) const;
    QImage image();
    void createPlot();
    void updateAxisTitles();

    // What the tests look at.
    QwtPlot *plot() const;
    QHash<int, Internal::BandZoneItem *> zones() const;
    QHash<int, Internal::BandMarker *> markers() const;
    Internal::RawPixelCurve *curve() const;
    bool isGridVisible() const;

signals:
    void readingChanged();
    void bandPropertyUpdated();

public slots:
    void toggleGrid();
    void setPixelDataType(Colorimeter::PixelDataType type);
    void updatePlot();

private:
    bool storeBandProperties(double averageBandwidth, int peakOfPrimary, int peakPixelOfPrimary,
                             double primaryPeakBandwidth);

    std::unique_ptr<Internal::WavelengthAlignmentRawPixelsPlotPrivate> d;
};

} // namespace Calibrator
