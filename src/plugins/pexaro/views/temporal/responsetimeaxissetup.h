/*
 * Declares a panel that holds a scale mode and a minimum and maximum for the X and Y axes. The
 * first group of slots are the setters for code; the Clicked and ValueChanged slots receive the
 * widgets' signals and call those setters. A listener should use the ...ScaleChanged signals,
 * which carry the accepted values.
 */
#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <QWidget>

class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace PEXARO_VIEWS_NAMESPACE {

class ResponseTimePlot;

// Chooses for each axis of the response-time chart whether it scales
// itself or shows a fixed range, and that range. Keeps the values only to
// show them and to announce changes once.
class ResponseTimeAxisSetup : public QWidget
{
    Q_OBJECT

public:
    explicit ResponseTimeAxisSetup(QWidget *parent = nullptr);

    // Stored, not called.
    void setResponseTimePlot(ResponseTimePlot *plot);

    TemporalAxisScale temporalXAxisScale() const { return m_xScale; }
    double minimumXScale() const { return m_minimumX; }
    double maximumXScale() const { return m_maximumX; }
    TemporalAxisScale temporalYAxisScale() const { return m_yScale; }
    double minimumYScale() const { return m_minimumY; }
    double maximumYScale() const { return m_maximumY; }

public slots:
    void setTemporalXAxisScale(TemporalAxisScale scale);
    void setMinimumXScale(double value);
    void setMaximumXScale(double value);
    void setTemporalYAxisScale(TemporalAxisScale scale);
    void setMinimumYScale(double value);
    void setMaximumYScale(double value);

    void temporalXAxisScaleClicked(int id);
    void minimumXValueChanged(double value);
    void maximumXValueChanged(double value);
    void temporalYAxisScaleClicked(int id);
    void minimumYValueChanged(double value);
    void maximumYValueChanged(double value);

signals:
    void temporalXAxisScaleChanged(TemporalAxisScale scale);
    void minimumXScaleChanged(double value);
    void maximumXScaleChanged(double value);
    void temporalYAxisScaleChanged(TemporalAxisScale scale);
    void minimumYScaleChanged(double value);
    void maximumYScaleChanged(double value);

private:
    // The widgets of one axis, so that the same code can serve X and Y. The pointers are null
    // until the constructor fills them and do not own anything; the widgets belong to the panel as
    // its children.
    struct Axis
    {
        QButtonGroup *buttons = nullptr;
        QRadioButton *automatic = nullptr;
        QRadioButton *custom = nullptr;
        QDoubleSpinBox *minimumBox = nullptr;
        QDoubleSpinBox *maximumBox = nullptr;
        QLabel *minimumLabel = nullptr;
        QLabel *maximumLabel = nullptr;
    };
    // The scale buttons of an axis in a button group of their own.
    Axis axis(QChar letter, QRadioButton *automatic, QRadioButton *custom,
              QDoubleSpinBox *minimumBox, QDoubleSpinBox *maximumBox, QLabel *minimumLabel,
              QLabel *maximumLabel);
    void refresh(Axis const &axis, TemporalAxisScale scale, double minimum, double maximum);
    // Takes the field by reference and the signal as a member pointer, so one body serves four
    // limits.
    void storeLimit(double &stored, double value, QDoubleSpinBox *box,
                    void (ResponseTimeAxisSetup::*signal)(double));

    // Since this is the starting mode, setting AutoScale on a new panel emits nothing.
    TemporalAxisScale m_xScale = AutoScale;
    double m_minimumX = 0.0;
    double m_maximumX = 0.0;
    TemporalAxisScale m_yScale = AutoScale;
    double m_minimumY = 0.0;
    // Y starts with the range 0 to 1000, X with 0 to 0; these show once the axis is switched to
    // CustomScale.
    double m_maximumY = 1000.0;
    ResponseTimePlot *m_plot = nullptr;
    Axis m_x;
    Axis m_y;
};

} // namespace PEXARO_VIEWS_NAMESPACE
