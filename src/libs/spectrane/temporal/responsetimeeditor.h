#pragma once

#include "peakvalleytransitions.h"

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QVector>

namespace Spectrane {

class IDigitalFilter;
class Temporal;

namespace Internal {
class ResponseTimeEditorPrivate;
}

// 0 samples unfiltered, threshold half the range; 1 the selected noise filter
// and clipping apply, threshold the noise level; 2 unfiltered, threshold the
// noise level.
enum ResponseTimeMode { Auto = 0, Manual = 1, Disable = 2 };
enum ResponseTimeFilter { NoFilter = 0, MovingWindowAverage = 1 };

// Levels and times of one measured step; -1.0 means not measured. Levels
// are in the units of the samples, times in seconds from the first sample.
struct ResponseTimeZone
{
    double riseStartLevel = -1.0;
    double riseLowerLevel = -1.0;
    double riseUpperLevel = -1.0;
    double riseEndLevel = -1.0;
    double fallEndLevel = -1.0;
    double fallLowerLevel = -1.0;
    double fallUpperLevel = -1.0;
    double fallStartLevel = -1.0;
    double riseLowerTime = -1.0;
    double riseUpperTime = -1.0;
    double fallUpperTime = -1.0;
    double fallLowerTime = -1.0;
    double startTime = -1.0;
    double endTime = -1.0;
};

// Holds a temporal record, filters it, finds its peaks and valleys and
// measures rise and fall times between two level fractions of a step.
class ResponseTimeEditor : public QObject
{
    Q_OBJECT

public:
    explicit ResponseTimeEditor(QObject *parent = nullptr);
    ~ResponseTimeEditor() override;

    // With automatic updates off, changes that would re-run the filter only
    // store their values until update() is called.
    void setAutoUpdate(bool autoUpdate);

    bool setTemporal(QSharedPointer<Temporal> temporal);
    QSharedPointer<Temporal> temporal() const;
    QVector<double> filteredData() const;
    QVector<TemporalTransitions> transitions() const;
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
    double correction(double time) const;

    int findPeakValleyIndices(int peak, int &previousValley, int &nextValley);
    void responseTime(TemporalTransitionMode mode, int peak, double &rise, double &fall,
                      ResponseTimeZone *zone);
    void setZone(ResponseTimeZone zone);
    void setCustomRange(double start, double end);
    void clearCustomRange();
    double customRangeStart() const;
    double customRangeEnd() const;
    void manualResponseTime(double start, double end, double &response, double &lower,
                            double &upper);
    void manualResponseTime(double &response, double &lower, double &upper);
    IDigitalFilter *filter(ResponseTimeFilter filter);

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

    static double defaultNoiseLevel();
    double minimumNoiseLevel() const;
    double maximumNoiseLevel() const;
    double minimumLevel() const;
    double maximumLevel() const;
    int minimumSlide() const;
    int maximumSlide() const;

signals:
    void temporalChanged();
    void calculationsChanged();
    void modeChanged();
    void propertyChanged();
    void zoneChanged(Spectrane::ResponseTimeZone zone);

public slots:
    void setStepResponseZoneEnabled(bool enable);
    void setStepResponseZoneLimits(double lower, double upper);
    void reset();

private:
    void refilter();

    Internal::ResponseTimeEditorPrivate *d;
};

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::ResponseTimeZone)
