#pragma once

#include "../viewsnamespace.h"

#include <spectrane/temporal/peakvalleytransitions.h>
#include <utils/widgets/toolbarwidget.h>

#include <QPointer>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace PEXARO_VIEWS_NAMESPACE {

class ResponseTimeEditor;

// RESPONSE TIME RESULTS: the peaks and valleys the editor found, one peak
// picked by number, its levels and its rise, fall and response times in
// milliseconds. Picking a peak hands its zone to the editor for the chart.
class ResponseTimeResult : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit ResponseTimeResult(QWidget *parent = nullptr);
    ~ResponseTimeResult() override;

    void setResponseTimeEditor(ResponseTimeEditor *editor);
    ResponseTimeEditor *editor() const;

    int peak() const;
    void setPeak(int peak);
    void setPeakValleyMode(Spectrane::TemporalTransitionMode mode);
    int peakValleyMode() const;

    // A value label of the form, by object name.
    QString valueText(QString const &name) const;

public slots:
    void onPeakValleyChanged(int transition);
    void onPeakValleyModeChanged(int id);
    void onUpdateResponseTimeCalculations();
    void onResponseTimeModeChanged();

private:
    void showOverall();

    QPointer<ResponseTimeEditor> m_editor;
    QGroupBox *m_group;
    QButtonGroup *m_buttons;
    QRadioButton *m_peakButton;
    QRadioButton *m_valleyButton;
    QSpinBox *m_spinBox;
    QWidget *m_results;
    QWidget *m_manualResults;
    QLabel *m_minimum;
    QLabel *m_maximum;
    QLabel *m_contrast;
    QLabel *m_valley1;
    QLabel *m_peak;
    QLabel *m_valley2;
    QLabel *m_rise;
    QLabel *m_fall;
    QLabel *m_response;
    QLabel *m_custom;
};

} // namespace PEXARO_VIEWS_NAMESPACE
