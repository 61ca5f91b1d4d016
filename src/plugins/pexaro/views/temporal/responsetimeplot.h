#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <pexaro/responsetimezone.h>

#include <QImage>
#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QRectF;

namespace Spectrane {
class Temporal;
}

namespace PEXARO_VIEWS_NAMESPACE {

class ResponseTimeEditor;

namespace Internal {
class ResponseTimePlotPrivate;
}

// The Response Time view's chart: the temporal readings of a model's
// measurements over time (milliseconds), with the response-time editor's
// analysis of the current one on top: the filtered response, peaks and
// valleys, the level markers and zones of the chosen transition, clipping
// limits, the step-response band, and an interval the user drags on the
// canvas to measure a transition inside it.
class ResponseTimePlot : public QWidget
{
    Q_OBJECT

public:
    explicit ResponseTimePlot(QWidget *parent = nullptr);
    ~ResponseTimePlot() override;

    // What the chart asks to capture while it shows nothing; empty while
    // it draws a measurement.
    QString hintText() const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;
    void setResponseTimeEditor(ResponseTimeEditor *editor);
    ResponseTimeEditor *responseTimeEditor() const;

    TemporalMode temporalMode() const;
    TemporalAxisScale temporalXAxisScale() const;
    double minimumXScale() const;
    double maximumXScale() const;
    TemporalAxisScale temporalYAxisScale() const;
    double minimumYScale() const;
    double maximumYScale() const;
    bool isGridVisible() const;

    // The unfiltered series of a row; null for a row without a standard
    // measurement.
    QSharedPointer<Spectrane::Temporal> temporal(QModelIndex const &index) const;
    QImage image() const;

    bool clearCurves();
    void loadModel();
    bool insertCurve(QModelIndex const &index);
    bool removeCurve(QModelIndex const &index);
    void highlightCurve(QModelIndex const &index);
    void unhighlightCurve(QModelIndex const &index);
    void fadeCurve(bool visible);
    void unFadeCurve(bool visible);
    void setZoneVisible(bool visible);
    // Measures the transition inside a - b (milliseconds) and shows it.
    void showManualZone(double a, double b);

    // For tests and the view: the plot widget.
    QWidget *plotWidget() const;

public slots:
    void setTemporalMode(TemporalMode mode);
    void setTemporalXAxisScale(TemporalAxisScale scale);
    void setMinimumXScale(double value);
    void setMaximumXScale(double value);
    void setTemporalYAxisScale(TemporalAxisScale scale);
    void setMinimumYScale(double value);
    void setMaximumYScale(double value);
    void toggleGrid();
    void setGridVisible(bool visible);

    void onModelDataChanged();
    void onModelHeaderDataChanged();
    void onModelAboutToBeReset();
    void onModelReset();
    void onModelLayoutAboutToBeChanged();
    void onModelLayoutChanged();
    void onModelRowsAboutToBeInserted();
    void onModelRowsInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelRowsRemoved();
    void onModelColumnsAboutToBeInserted();
    void onModelColumnsInserted();
    void onModelColumnsAboutToBeRemoved();
    void onModelColumnsRemoved();
    void selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous);

    void updateResponseTimeData();
    void updateResponseTimeMode();
    void updateResponseTimeCalculations();
    void updateResponseTimeZones(Pexaro::ResponseTimeZone zone);
    void stepResponseZoneSelected(QRectF const &rect);
    void measurementChanged();

protected slots:
    void mousePressEvent(QMouseEvent *event) override;

protected:
    virtual void createPlot();
    virtual void updateXAxis();
    virtual void updateYAxis();
    virtual void updateYAxisUnits();

private:
    void connectModel(bool on);
    Internal::ResponseTimePlotPrivate *d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
