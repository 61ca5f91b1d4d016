#pragma once

#include <colorimeter/colorimeterenums.h>
#include <meter/ireading.h>

#include <qwt_plot.h>

#include <QImage>
#include <QVector>
#include <QWidget>

#include <memory>

class QwtPlotGrid;
class QVBoxLayout;

namespace Visualization {

namespace Internal {
class RawPixelChartPrivate;
} // namespace Internal

// The chart every raw-pixel display builds on: a plot of detector counts
// over the pixel number with a dashed grid, the left axis named after the
// pixel data type shown (light, dark or their difference) and wide enough
// for changing numbers. What is drawn on it (one curve per measurement, or
// one reading with its wavelength bands) is the owner's.
class RawPixelChart : public QWidget
{
    Q_OBJECT

public:
    explicit RawPixelChart(QWidget *parent = nullptr);
    ~RawPixelChart() override;

    Colorimeter::PixelDataType pixelDataType() const;
    // The counts of a reading in the chart's pixel data type; none for a
    // reading that is not a colorimeter's.
    QVector<int> rawPixels(Meter::IReadingPtr const &reading) const;

    void updateAxisTitles();
    bool isGridVisible() const;
    // The chart as drawn, on white, at the plot's size.
    QImage image() const;

    QwtPlot *plot() const;

public slots:
    void toggleGrid();

protected:
    // Stores a new pixel data type and names the axis after it; false when
    // it is the type already shown.
    bool storePixelDataType(Colorimeter::PixelDataType type);
    QVBoxLayout *chartLayout() const;

private:
    std::unique_ptr<Internal::RawPixelChartPrivate> d;
};

} // namespace Visualization
