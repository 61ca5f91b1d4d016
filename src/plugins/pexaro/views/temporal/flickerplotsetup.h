/*
 * Declares two panels that hold settings and pass them on by signal; neither writes to the chart.
 * The getters return the stored fields and not what the controls show, and the setters are slots,
 * so signals from elsewhere can drive them. FlickerAxisSetup needs a plot from setFlickerPlot
 * before it can offer normalized scaling.
 */
#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <QWidget>

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace PEXARO_VIEWS_NAMESPACE {

class FlickerPlot;

// Chooses the flicker chart's domain (time or frequency) and mode (single or
// multiple). Keeps its own copy and announces every change.
class FlickerPlotSetup : public QWidget
{
    Q_OBJECT

public:
    explicit FlickerPlotSetup(QWidget *parent = nullptr);

    TemporalMode temporalMode() const { return m_temporalMode; }
    TemporalDomain temporalDomain() const { return m_temporalDomain; }

    // Checking a button through these groups leaves the stored domain or mode as it was, because
    // only clicks are connected; setTemporalDomain and setTemporalMode change both.
    QButtonGroup *domainButtons() const { return m_domainGroup; }
    QButtonGroup *modeButtons() const { return m_modeGroup; }

public slots:
    void setTemporalMode(TemporalMode mode);
    void setTemporalDomain(TemporalDomain domain);

signals:
    void temporalModeChanged(TemporalMode mode);
    void temporalDomainChanged(TemporalDomain domain);

private slots:
    void temporalModeClicked(int id);
    void temporalDomainClicked(int id);

private:
    TemporalMode m_temporalMode = SingleMode;
    TemporalDomain m_temporalDomain = TimeDomain;
    QButtonGroup *m_domainGroup;
    QButtonGroup *m_modeGroup;
};

// Chooses the scaling of the flicker chart's axes: automatic, normalized
// (y only, for one time-domain series) or a custom minimum and maximum.
class FlickerAxisSetup : public QWidget
{
    Q_OBJECT

public:
    explicit FlickerAxisSetup(QWidget *parent = nullptr);

    TemporalAxisScale temporalXAxisScale() const { return m_xScale; }
    TemporalAxisScale temporalYAxisScale() const { return m_yScale; }
    // The limits are kept while the scale is Auto or Normalized, so returning to Custom brings
    // back the last values. They can also be set in those modes.
    double minimumXScale() const { return m_minimumX; }
    double maximumXScale() const { return m_maximumX; }
    double minimumYScale() const { return m_minimumY; }
    double maximumYScale() const { return m_maximumY; }

    void setFlickerPlot(FlickerPlot *plot);
    void showXAxisSettings();
    void showYAxisSettings();

public slots:
    void setTemporalXAxisScale(TemporalAxisScale scale);
    void setTemporalYAxisScale(TemporalAxisScale scale);
    void setMinimumXScale(double value);
    void setMaximumXScale(double value);
    void setMinimumYScale(double value);
    void setMaximumYScale(double value);

signals:
    void temporalXAxisScaleChanged(TemporalAxisScale scale);
    void minimumXScaleChanged(double value);
    void maximumXScaleChanged(double value);
    void temporalYAxisScaleChanged(TemporalAxisScale scale);
    void minimumYScaleChanged(double value);
    void maximumYScaleChanged(double value);

private slots:
    void temporalXAxisScaleClicked(int id);
    void temporalYAxisScaleClicked(int id);
    void minimumXValueChanged(double value);
    void maximumXValueChanged(double value);
    void minimumYValueChanged(double value);
    void maximumYValueChanged(double value);

private:
    void updateXControls();
    void updateYControls();
    bool normalizedOffered() const;
    void storeLimit(double &stored, double value, QDoubleSpinBox *box,
                    void (FlickerAxisSetup::*signal)(double));

    TemporalAxisScale m_xScale = AutoScale;
    // The limits start at 0.0, so a setter called with 0.0 before any other change is dropped as
    // unchanged.
    double m_minimumX = 0.0;
    double m_maximumX = 0.0;
    TemporalAxisScale m_yScale = AutoScale;
    double m_minimumY = 0.0;
    double m_maximumY = 0.0;
    // Not owned and only read; null until setFlickerPlot is called.
    FlickerPlot *m_plot = nullptr;

    // The widgets belong to the form and are deleted with this one through Qt's parent tree. The
    // pointers have no default and are filled in the constructor before the first refresh of the
    // controls.
    QGroupBox *m_yGroup;
    QGroupBox *m_xGroup;
    QButtonGroup *m_yButtons;
    QButtonGroup *m_xButtons;
    QRadioButton *m_yAuto;
    QRadioButton *m_yNormal;
    QRadioButton *m_yCustom;
    QRadioButton *m_xAuto;
    QRadioButton *m_xCustom;
    QDoubleSpinBox *m_minimumYBox;
    QDoubleSpinBox *m_maximumYBox;
    QDoubleSpinBox *m_minimumXBox;
    QDoubleSpinBox *m_maximumXBox;
    QLabel *m_minimumYLabel;
    QLabel *m_maximumYLabel;
    QLabel *m_minimumXLabel;
    QLabel *m_maximumXLabel;
};

} // namespace PEXARO_VIEWS_NAMESPACE
