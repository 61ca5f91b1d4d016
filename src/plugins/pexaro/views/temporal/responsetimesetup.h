#pragma once

#include "../viewsnamespace.h"

#include <utils/widgets/toolbarwidget.h>

#include <QPointer>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class ctkDoubleRangeSlider;

namespace PEXARO_VIEWS_NAMESPACE {

class ResponseTimeEditor;

// RESPONSE TIME SETTINGS: the editor's mode, original-response display,
// noise filter, clipping limits, noise level and step-response zone. Every
// change goes straight into the editor; the panel mirrors the editor after
// each modeChanged() and propertyChanged(). Fractions show as percentages.
class ResponseTimeSetup : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit ResponseTimeSetup(QWidget *parent = nullptr);
    ~ResponseTimeSetup() override;

    void setResponseTimeEditor(ResponseTimeEditor *editor);
    ResponseTimeEditor *editor() const;

public slots:
    void reset();
    void updateSettings();
    void onModeChanged(int index);
    void onFilterChanged(int index);
    void onAverageChanged(int average);
    void onSlideChanged(int slide);
    void onNoiseLevelChanged(double noise);
    void onLevelLowerLimitChanged(double level);
    void onLevelUpperLimitChanged(double level);
    void onLevelEnableChanged(bool enable);
    void onZoneLowerLimitChanged(double limit);
    void onZoneUpperLimitChanged(double limit);
    void onZoneEnableChanged(bool enable);
    void onOriginalResponseChanged(bool visible);

private:
    void connectSettings();
    QAction *m_resetAction;
    QPointer<ResponseTimeEditor> m_editor;
    QButtonGroup *m_modes;
    QWidget *m_originalSection;
    QWidget *m_filterSection;
    QWidget *m_limitsSection;
    QWidget *m_peakValleySection;
    QCheckBox *m_original;
    QComboBox *m_filters;
    QSpinBox *m_average;
    QCheckBox *m_limitsEnable;
    QDoubleSpinBox *m_levelLower;
    QDoubleSpinBox *m_levelUpper;
    QSpinBox *m_slide;
    QDoubleSpinBox *m_noise;
    QCheckBox *m_zoneEnable;
    QDoubleSpinBox *m_zoneLower;
    QDoubleSpinBox *m_zoneUpper;
};

// The step-response zone pop-up: lower and upper limit on two spin boxes
// and a range slider, and whether the zone shows. A changed range is handed
// on by applyChanges() or when the pop-up closes; the visibility at once.
class StepResponseRangeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StepResponseRangeWidget(QWidget *parent = nullptr);

    double lowerRange() const { return m_lower; }
    void setLowerRange(double value);
    double upperRange() const { return m_upper; }
    void setUpperRange(double value);
    bool zoneVisible() const { return m_visible; }
    void setZoneVisible(bool visible);
    bool canApply() const;

public slots:
    void applyChanges();
    void rangeSliderPositionsChanged(double minimum, double maximum);
    void startChanged(double start);
    void endChanged(double end);
    void zoneVisibleChanged(bool visible);

signals:
    void rangeChanged(double lower, double upper);
    void rangeVisibleChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateStepResponseRange();

    bool m_visible = true;
    double m_lower = 0.1;
    double m_upper = 0.9;
    bool m_appliedVisible = true;
    double m_appliedLower = 0.1;
    double m_appliedUpper = 0.9;
    QCheckBox *m_check;
    QDoubleSpinBox *m_start;
    QDoubleSpinBox *m_end;
    ctkDoubleRangeSlider *m_slider;
};

} // namespace PEXARO_VIEWS_NAMESPACE
