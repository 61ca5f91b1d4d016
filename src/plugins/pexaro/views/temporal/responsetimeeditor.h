#pragma once

#include "../viewsnamespace.h"

#include <pexaro/responsetimezone.h>

#include <spectrane/temporal/peakvalleytransitions.h>

#include <QObject>
#include <QSharedPointer>
#include <QVector>

namespace Spectrane {
class IDigitalFilter;
class ResponseTimeEditor;
class Temporal;
} // namespace Spectrane

namespace PEXARO_VIEWS_NAMESPACE {

// 0 samples unfiltered, threshold half the range; 1 the selected noise
// filter and clipping apply, threshold the noise level; 2 unfiltered,
// threshold the noise level.
enum ResponseTimeMode { Auto = 0, Manual = 1, Disable = 2 };
enum ResponseTimeFilter { NoFilter = 0, MovingWindowAverage = 1 };

// The Response Time view's model, shared by its chart, settings panel and
// results panel: one temporal record, its filtered samples, their extremes,
// peaks and valleys, and the rise and fall times of a chosen peak. The
// computation is the colour-science library's response-time editor; this
// class adds the view's own zone type and the original-response flag, and
// filters on every change (there is no deferred update).
//
// calculationsChanged() is emitted while the calculation lock is held: a
// slot connected to it must not start a calculation.
class ResponseTimeEditor : public QObject
{
    Q_OBJECT

public:
    explicit ResponseTimeEditor(QObject *parent = nullptr);
    ~ResponseTimeEditor() override;

    bool setTemporal(QSharedPointer<Spectrane::Temporal> temporal);
    QSharedPointer<Spectrane::Temporal> temporal() const;
    QVector<double> filteredData() const;
    QVector<Spectrane::TemporalTransitions> transitions() const;
    void update();
    void applyFilter();
    void calculate();

    int peaks() const;
    int valleys() const;
    double minimum() const;
    double maximum() const;
    int minimumIndex() const;
    int maximumIndex() const;
    double contrast() const;
    // The factor for a time measured on filtered samples; 1 where the
    // samples are used as recorded (Auto and Disable mode).
    double correction(double time) const;

    int findPeakValleyIndices(int peak, int &previousValley, int &nextValley);
    void responseTime(Spectrane::TemporalTransitionMode mode, int peak, double &rise, double &fall,
                      Pexaro::ResponseTimeZone *zone);
    void setZone(Pexaro::ResponseTimeZone zone);
    void setCustomRange(double start, double end);
    void clearCustomRange();
    double customRangeStart() const;
    double customRangeEnd() const;
    void manualResponseTime(double start, double end, double &response, double &lower,
                            double &upper);
    void manualResponseTime(double &response, double &lower, double &upper);
    Spectrane::IDigitalFilter *filter(ResponseTimeFilter filter);

    void setMode(ResponseTimeMode mode);
    ResponseTimeMode mode() const;
    void setCurrentFilter(ResponseTimeFilter filter);
    ResponseTimeFilter currentFilter() const;
    void setNoiseLevel(double level);
    double noiseLevel() const;
    void setLevelLowerLimit(double limit);
    double levelLowerLimit() const;
    void setLevelUpperLimit(double limit);
    double levelUpperLimit() const;
    void setLimitsEnabled(bool enabled);
    bool isLimitsEnabled() const;
    void setSlide(int slide);
    int slide() const;
    void setStepResponseZoneLowerLimit(double limit);
    double stepResponseZoneLowerLimit() const;
    void setStepResponseZoneUpperLimit(double limit);
    double stepResponseZoneUpperLimit() const;
    bool isStepResponseZoneEnabled() const;
    bool isOriginalResponseVisible() const;

    static double defaultNoiseLevel();
    double minimumNoiseLevel() const;
    double maximumNoiseLevel() const;
    double minimumLevel() const;
    double maximumLevel() const;
    int minimumSlide() const;
    int maximumSlide() const;

    // The zone of the colour-science editor in the view's form, and back.
    static Pexaro::ResponseTimeZone toZone(double const (&fields)[14]);

    // How many calls that would have recalculated were refused because
    // they came from a slot of calculationsChanged(), where the calculation
    // lock is still held and a new calculation would wait for itself.
    int refusedReentries() const { return m_refused; }

signals:
    void temporalChanged();
    void calculationsChanged();
    void modeChanged();
    void propertyChanged();
    void zoneChanged(Pexaro::ResponseTimeZone zone);

public slots:
    void setStepResponseZoneEnabled(bool enable);
    void setStepResponseZoneLimits(qreal lower, qreal upper);
    void setOriginalResponseVisible(bool visible);
    void reset();

private:
    bool refuse(char const *operation);

    Spectrane::ResponseTimeEditor *m_core;
    bool m_originalResponseVisible = true;
    int m_announcing = 0;
    int m_refused = 0;
};

} // namespace PEXARO_VIEWS_NAMESPACE
