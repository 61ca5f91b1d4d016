#pragma once

#include "temporalchart.h"

#include <pexaro/responsetimezone.h>

#include <QModelIndex>
#include <QSharedPointer>

class QMouseEvent;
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
class ResponseTimePlot : public Internal::TemporalChart
{
    Q_OBJECT

public:
    explicit ResponseTimePlot(QWidget *parent = nullptr);
    ~ResponseTimePlot() override;

    void setResponseTimeEditor(ResponseTimeEditor *editor);
    ResponseTimeEditor *responseTimeEditor() const;

    // The unfiltered series of a row; null for a row without a standard
    // measurement.
    QSharedPointer<Spectrane::Temporal> temporal(QModelIndex const &index) const;

    bool clearCurves();
    void loadModel() override;
    bool insertCurve(QModelIndex const &index);
    bool removeCurve(QModelIndex const &index);
    void highlightCurve(QModelIndex const &index);
    void unhighlightCurve(QModelIndex const &index);
    void fadeCurve(bool visible);
    void unFadeCurve(bool visible);
    void setZoneVisible(bool visible);
    // Measures the transition inside a - b (milliseconds) and shows it.
    void showManualZone(double a, double b);

public slots:
    void updateResponseTimeData();
    void updateResponseTimeCalculations();
    void updateResponseTimeZones(Pexaro::ResponseTimeZone zone);
    void stepResponseZoneSelected(QRectF const &rect);

protected slots:
    void mousePressEvent(QMouseEvent *event) override;
    void measurementChanged() override;

protected:
    void createPlot() override;
    void updateYAxis() override;
    void updateYAxisUnits() override;
    void modelReset() override;
    void rowsInserted(int first, int last) override;
    void rowsAboutToBeRemoved(int first, int last) override;
    void currentRowChanged(QModelIndex const &current, QModelIndex const &previous) override;

private:
    friend class Internal::ResponseTimePlotPrivate;
    Internal::ResponseTimePlotPrivate *d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
