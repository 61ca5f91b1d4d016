#pragma once

#include "temporalchart.h"

#include <QModelIndex>
#include <QSharedPointer>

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
class FlickerPlot : public Internal::TemporalChart
{
    Q_OBJECT

public:
    explicit FlickerPlot(QWidget *parent = nullptr);
    ~FlickerPlot() override;

    TemporalDomain temporalDomain() const;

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

    void resetMarkers();

public slots:
    void setTemporalDomain(TemporalDomain domain);

protected:
    void createPlot() override;
    void updateYAxis() override;
    void updateYAxisUnits() override;
    void loadModel() override;
    void axisScaleChanged() override;
    void modelReset() override;
    void rowsInserted(int first, int last) override;
    void rowsAboutToBeRemoved(int first, int last) override;
    void currentRowChanged(QModelIndex const &current, QModelIndex const &previous) override;

protected slots:
    void measurementChanged() override;

private:
    friend class Internal::FlickerPlotPrivate;
    void updatePanner();
    Internal::FlickerPlotPrivate *d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
