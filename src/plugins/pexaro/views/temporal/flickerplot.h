#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <QImage>
#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Spectrane {
class IDigitalFilter;
class Temporal;
} // namespace Spectrane

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {
class FlickerPlotPrivate;
}

// The Flicker view's chart: the temporal readings of a model's measurements
// as light level over time or as the amplitude spectrum of their flicker
// analysis, for the current measurement only or for all of them. In single
// time-domain mode three level markers (minimum, maximum, their midpoint)
// and, under a flicker filter, a dashed curve of the unfiltered series are
// added.
class FlickerPlot : public QWidget
{
    Q_OBJECT

public:
    explicit FlickerPlot(QWidget *parent = nullptr);
    ~FlickerPlot() override;

    // What the chart asks to capture while it shows nothing; empty while
    // it draws a measurement.
    QString hintText() const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    TemporalDomain temporalDomain() const;
    TemporalMode temporalMode() const;
    TemporalAxisScale temporalXAxisScale() const;
    TemporalAxisScale temporalYAxisScale() const;
    qreal minimumXScale() const;
    qreal maximumXScale() const;
    qreal minimumYScale() const;
    qreal maximumYScale() const;

    void setFlickerFilter(QSharedPointer<Spectrane::IDigitalFilter> filter);
    QSharedPointer<Spectrane::IDigitalFilter> flickerFilter() const;
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);
    bool overrideMaximumFlickerSearchFrequency() const;
    void setMaximumFlickerSearchFrequency(double frequency);
    double maximumFlickerSearchFrequency() const;

    // The series the chart draws for a row: filtered with the chart's
    // flicker settings, or the plain one; null for a row that holds no
    // standard measurement.
    QSharedPointer<Spectrane::Temporal> temporal(QModelIndex const &index, bool filtered) const;

    bool isGridVisible() const;
    void resetMarkers();
    QImage image() const;

    // For tests and the view: the plot widget.
    QWidget *plotWidget() const;

public slots:
    void setTemporalDomain(TemporalDomain domain);
    void setTemporalMode(TemporalMode mode);
    void setTemporalXAxisScale(TemporalAxisScale scale);
    void setMinimumXScale(qreal value);
    void setMaximumXScale(qreal value);
    void setTemporalYAxisScale(TemporalAxisScale scale);
    void setMinimumYScale(qreal value);
    void setMaximumYScale(qreal value);
    void toggleGrid();
    void setGridVisible(bool visible);

protected slots:
    void measurementChanged();

protected:
    virtual void createPlot();
    virtual void updateXAxis();
    virtual void updateYAxis();
    virtual void updateYAxisUnits();

private slots:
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

private:
    friend class Internal::FlickerPlotPrivate;
    void connectModel(bool on);
    void loadModel();
    void updatePanner();
    Internal::FlickerPlotPrivate *d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
