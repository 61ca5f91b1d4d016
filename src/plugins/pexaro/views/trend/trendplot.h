#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/measurementchartfield.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <memory>

class QAbstractItemModel;

namespace PEXARO_VIEWS_NAMESPACE {

// What the trend chart's x axis measures.
enum XAxisSpace : int { SequenceSpace = 0, DateTimeSpace = 1 };

namespace Internal {
class Plot;
class TrendPlotPrivate;
} // namespace Internal

// One chosen quantity (a chart field) for every measurement of the model,
// against the measurement's row or the time stamp of its reading. A
// measurement without the quantity leaves a gap; values are read once and
// kept until a row, the field, the axis or a measurement changes.
class TrendPlot : public QWidget
{
    Q_OBJECT

public:
    explicit TrendPlot(QWidget *parent = nullptr);
    ~TrendPlot() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;

    Application::MeasurementChartFieldPtr chartField() const;
    XAxisSpace xAxisSpace() const;
    Spectrane::DigitalFilterPtr flickerFilter() const;
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter);
    bool isGridEnabled() const;
    void setGridEnabled(bool enabled);
    bool isSymbolsVisible() const;
    void showSymbols();
    void hideSymbols();
    void setMarker(QModelIndex const &index);

    QImage image() const;
    Internal::Plot *plot() const;

    // What the chart holds: one entry per row in the order the rows came,
    // the samples of the rows with a value, and the runs drawn.
    int rowCount() const;
    QVector<QPointF> points() const;
    QList<QPair<int, int>> drawnRuns() const;
    QRectF boundingRect() const;
    // Drops the kept values: they are read again at the next redraw.
    void invalidateValues();

public slots:
    void toggleGrid();
    void toggleSymbols();
    void setChartField(Application::MeasurementChartFieldPtr field);
    void setXAxisSpace(PEXARO_VIEWS_NAMESPACE::XAxisSpace space);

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

private:
    void loadModel();
    void updateXAxis();
    void updateYAxis();
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::TrendPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
