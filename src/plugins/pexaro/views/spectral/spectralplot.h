#pragma once

#include "spectralscalesettings.h"

#include "../viewsnamespace.h"

#include <spectrane/spectra/spectralrange.h>

#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Application {
class IMeasurement;
class Measurement;
} // namespace Application

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

// Which measurements the spectral chart draws: the current one, or all.
enum SpectralMode : int { SingleSpectrumMode = 0, MultipleSpectraMode = 1 };

namespace Internal {
class Plot;
class SpectralPlotPrivate;
} // namespace Internal

// The spectra of the workspace's measurements over wavelength: the current
// measurement's only, or one curve per measurement. A single curve can be
// filled with the colours of its wavelengths; the amplitude axis is linear
// or logarithmic, absolute or normalized to a level, and titled with the
// radiometric quantity the curves share.
class SpectralPlot : public QWidget
{
    Q_OBJECT

public:
    explicit SpectralPlot(QWidget *parent = nullptr);
    ~SpectralPlot() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    // The spectrum a curve of the measurement shows over the chart's range:
    // as measured with an automatic range, resampled with a fixed one.
    QSharedPointer<Spectrane::Spectrum>
    spectrum(QSharedPointer<Application::Measurement> measurement) const;
    QSharedPointer<Application::Measurement> measurement(QModelIndex const &index) const;
    // The radiometric type of the measurement's reading, -1 for none.
    int spectralUnits(QSharedPointer<Application::Measurement> measurement) const;

    Spectrane::SpectralRange spectralRange() const;
    SpectralMode spectralMode() const;
    SpectralScaleSettings scaleSettings() const;
    bool logScale() const;
    bool normalScale() const;
    double normalLevel() const;
    bool colorSpectrum() const;
    QSharedPointer<Application::Measurement> currentMeasurement() const;
    QPersistentModelIndex currentIndex() const;

    QImage image() const;
    Internal::Plot *plot() const;

    // What is drawn: the rows with curves, the points of one row's curve,
    // the pen colour of one, and whether the colour fill and the grid show.
    int curveCount() const;
    QList<QPersistentModelIndex> curveRows() const;
    QVector<QPointF> curvePoints(QModelIndex const &row) const;
    QColor curveColor(QModelIndex const &row) const;
    bool isFillVisible() const;
    QVector<QPointF> fillPoints() const;
    bool isGridVisible() const;
    // The colours of the wavelengths 0 to 1200 nm in steps of 0.25 nm.
    static QImage const &colorImage();

signals:
    void currentMeasurementChanged(QSharedPointer<Application::Measurement> measurement);

public slots:
    void toggleGrid();
    void setSpectralMode(PEXARO_VIEWS_NAMESPACE::SpectralMode mode);
    void setScaleSettings(PEXARO_VIEWS_NAMESPACE::SpectralScaleSettings const &settings);
    void setLogScale(bool enable);
    void setNormalScale(bool enable);
    void setColorSpectrum(bool enable);
    void setNormalLevel(double value);
    void setSpectralRange(Spectrane::SpectralRange const &range);

private slots:
    void onModelDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight);
    void onModelHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void onModelAboutToBeReset();
    void onModelReset();
    void onModelLayoutAboutToBeChanged();
    void onModelLayoutChanged();
    void onModelRowsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelRowsRemoved(QModelIndex const &parent, int first, int last);
    void onModelColumnsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void onModelColumnsInserted(QModelIndex const &parent, int first, int last);
    void onModelColumnsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelColumnsRemoved(QModelIndex const &parent, int first, int last);
    void selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous);
    void measurementChanged(Application::IMeasurement *changed);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadModel();
    void loadRows();
    void clearCurves(bool resetCurrent);
    void insertCurve(QModelIndex const &index);
    void removeCurve(QModelIndex const &index);
    void setCurrentIndex(QModelIndex const &index);
    void makeCurrent(QModelIndex const &index);
    void updateFill();
    void updateFillVisibility();
    void updateAxisTitles();
    void scaleChanged();
    QModelIndex chartIndex(QModelIndex const &index) const;
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::SpectralPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
