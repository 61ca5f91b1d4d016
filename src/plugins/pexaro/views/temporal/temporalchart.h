#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <QHash>
#include <QImage>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QwtPlotGrid;

namespace Application {
class Measurement;
}

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class Plot;
class PlotHint;
class TemporalCurve;

// What the flicker and response-time charts share: the plot with its hint
// and grid, the model and selection model they draw and follow, the scaling
// of the axes, and the curves of the measurement rows they draw. Each chart
// says how it loads the model, draws inserted rows, forgets removed ones,
// follows the current row and titles its y axis.
class TemporalChart : public QWidget
{
    Q_OBJECT

public:
    ~TemporalChart() override;

    // What the chart asks to capture while it shows nothing; empty while
    // it draws a measurement.
    QString hintText() const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    TemporalMode temporalMode() const { return m_temporalMode; }
    TemporalAxisScale temporalXAxisScale() const { return m_xScale; }
    TemporalAxisScale temporalYAxisScale() const { return m_yScale; }
    double minimumXScale() const { return m_minimumX; }
    double maximumXScale() const { return m_maximumX; }
    double minimumYScale() const { return m_minimumY; }
    double maximumYScale() const { return m_maximumY; }

    bool isGridVisible() const;
    QImage image() const;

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

protected:
    // The plot, titled and hinted, with its grid, filling the widget.
    TemporalChart(QString const &hint, QWidget *parent);

    // The measurement of a row, when it is a standard measurement: only
    // those are drawn.
    static QSharedPointer<Application::Measurement> standardMeasurement(QModelIndex const &index);
    // The chart's own index for a row that another model (a proxy with the
    // same rows) reports, and back.
    static QModelIndex mapped(QAbstractItemModel const *to, QModelIndex const &index);

    // Selects the row in the selection model without announcing it.
    void select(QModelIndex const &index);
    // Detaches and deletes every curve; whether there was one.
    bool deleteCurves();
    // Detaches and deletes the curve of a row; whether there was one.
    bool deleteCurve(QPersistentModelIndex const &index);
    // The curve's measurement, whose changes the chart follows.
    void follow(TemporalCurve *curve, QSharedPointer<Application::Measurement> const &measurement);

    virtual void createPlot() = 0;
    virtual void updateXAxis();
    virtual void updateYAxis() = 0;
    virtual void updateYAxisUnits() = 0;
    virtual void loadModel() = 0;
    // A scale of an axis was chosen: the chart is drawn again.
    virtual void axisScaleChanged();
    virtual void modelReset() = 0;
    virtual void rowsInserted(int first, int last) = 0;
    virtual void rowsAboutToBeRemoved(int first, int last) = 0;
    virtual void currentRowChanged(QModelIndex const &current, QModelIndex const &previous) = 0;

    Plot *m_plot = nullptr;
    QwtPlotGrid *m_grid = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QPointer<QItemSelectionModel> m_selectionModel;
    TemporalMode m_temporalMode = SingleMode;
    TemporalAxisScale m_xScale = AutoScale;
    double m_minimumX = 0.0;
    double m_maximumX = 1000.0;
    TemporalAxisScale m_yScale = AutoScale;
    double m_minimumY = 0.0;
    double m_maximumY = 1000.0;
    QHash<QPersistentModelIndex, TemporalCurve *> m_curves;

protected slots:
    // A drawn measurement changed: its curves take its colour.
    virtual void measurementChanged() = 0;

private slots:
    void onModelReset();
    void onModelRowsInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous);

private:
    void connectModel(bool on);

    PlotHint *m_hint = nullptr;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
