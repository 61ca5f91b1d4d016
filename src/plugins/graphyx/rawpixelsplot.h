#pragma once

#include <colorimeter/colorimeterenums.h>
#include <corvane/imeasurement.h>

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include <QImage>
#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Application {
class Measurement;
}

namespace Visualization {

// 0: only the current row has a curve; 1: every row has one.
enum RawPixelsMode : int { SingleRawPixels = 0, MultipleRawPixels = 1 };

namespace Internal {

class Plot;
class RawPixelsPlotPrivate;

// A curve that keeps the measurement it draws.
class RawPixelCurve : public QwtPlotCurve
{
public:
    RawPixelCurve();
    ~RawPixelCurve() override;

    QSharedPointer<Application::Measurement> measurement;

protected:
    void fillCurve(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                   QRectF const &canvasRect, QPolygonF &polygon) const override;
    void drawSeries(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                    QRectF const &canvasRect, int from, int to) const override;
};

// The counts of one measurement over the pixel index (x from 0), asked of
// its reading on every call with the plot's pixel data type of the moment.
class RawPixelChartData : public QwtSeriesData<QPointF>
{
public:
    RawPixelChartData(RawPixelsPlotPrivate const *plot,
                      QSharedPointer<Application::Measurement> measurement);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    // While one curve is drawn every point comes from one answer of the
    // reading, taken when the drawing starts: asking it again for each of
    // thousands of points would cost more than the drawing itself.
    void holdPixels() const;
    void releasePixels() const;

private:
    QVector<int> pixels() const;

    RawPixelsPlotPrivate const *m_plot;
    QSharedPointer<Application::Measurement> m_measurement;
    mutable QVector<int> m_heldPixels;
    mutable bool m_holding = false;
};

} // namespace Internal

// The raw detector counts of measurements as curves over the pixel number:
// the current row's, or every row's.
class RawPixelsPlot : public QWidget
{
    Q_OBJECT

public:
    explicit RawPixelsPlot(QWidget *parent = nullptr);
    ~RawPixelsPlot() override;

    void createPlot();

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    QSharedPointer<Application::Measurement> currentMeasurement() const;
    RawPixelsMode rawPixelsMode() const;
    Colorimeter::PixelDataType pixelDataType() const;

    QVector<int> rawPixels(QSharedPointer<Application::Measurement> measurement) const;
    QVector<int> rawPixels(QModelIndex const &index) const;
    QSharedPointer<Application::Measurement> measurement(QModelIndex const &index) const;

    void clearCurves();
    void insertCurve(QModelIndex const &index);
    void removeCurve(QModelIndex const &index);
    void highlightCurve(QModelIndex const &index);
    void unhighlightCurve(QModelIndex const &index);
    void updateAxisTitles();
    void loadModel();

    QImage image() const;

    // For tests and the view: the plot widget and its curves.
    Internal::Plot *plot() const;
    QList<QwtPlotCurve *> curves() const;
    bool isGridVisible() const;

signals:
    void currentMeasurementChanged(Application::MeasurementPtr measurement);

public slots:
    void toggleGrid();
    void setRawPixelsMode(Visualization::RawPixelsMode mode);
    void setPixelDataType(Colorimeter::PixelDataType type);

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
    void measurementChanged();

private:
    void connectModel(QAbstractItemModel *model, bool connecting);
    void setCurrentRow(QPersistentModelIndex const &row);
    QModelIndex ownIndex(QModelIndex const &index) const;
    void selectRow(QModelIndex const &index);

    std::unique_ptr<Internal::RawPixelsPlotPrivate> d;
};

} // namespace Visualization

Q_DECLARE_METATYPE(Visualization::RawPixelsMode)
