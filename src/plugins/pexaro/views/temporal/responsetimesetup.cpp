/*
 * Lets the user set up the response-time analysis, and edit a step-response range.
 * ResponseTimeSetup keeps no settings of its own: its slots write each edit to the
 * ResponseTimeEditor, and updateSettings() reads them back into the fields whenever the editor
 * reports a mode or property change. StepResponseRangeWidget knows no editor; it holds the two
 * limits itself, next to copies of the last applied ones, and reports them by signal when applied
 * or hidden. In both, the fields show percentages while the stored limits are fractions, so 0.1
 * appears as 10.
 */
#include "responsetimesetup.h"

#include "ui_responsetimesetup.h"
#include "ui_stepresponserangewidget.h"

#include "../common/stripform.h"
#include "../viewbinding.h"

#include "responsetimeeditor.h"

#include <spectrane/temporal/movingaveragefilter.h>
#include <utils/widgets/ctkdoublerangeslider.h>
#include <utils/widgets/toolbarspacer.h>

#include <utils/fields/typedfield.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

// Works on a copy of the widget's font, so family and weight stay as they are.
void responseTimeSetupSetPointSize(QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    widget->setFont(font);
}

// The percentage boxes of the step response range.
Spectrane::MovingAverageFilter *averageOf(ResponseTimeEditor *editor)
{
    // Null without an editor, and also when the filter found is not a moving average, so callers
    // must test the result.
    return editor
        ? dynamic_cast<Spectrane::MovingAverageFilter *>(editor->filter(MovingWindowAverage))
        : nullptr;
}

} // namespace

ResponseTimeSetup::ResponseTimeSetup(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RESPONSE TIME SETTINGS"), 24, true)
{
    // The form is made on a holder and put under the tool bar.
    auto *holder = new QWidget(this);
    Ui_ResponseTimeSetup form;
    form.setupUi(holder);
    m_modes = new QButtonGroup(this);
    m_modes->setObjectName(QStringLiteral("buttonGroupMode"));
    m_modes->setExclusive(true);
    // The ids are the ResponseTimeMode values themselves. onModeChanged() casts an id straight to
    // the enum and updateSettings() looks a button up by mode, so a new button needs its mode as
    // id.
    m_modes->addButton(form.radioButtonNone, Disable);
    m_modes->addButton(form.radioButtonAuto, Auto);
    m_modes->addButton(form.radioButtonManual, Manual);
    m_originalSection = form.widgetOriginalResponse;
    m_original = form.checkBoxOriginalResponse;
    m_filterSection = form.widgetNoiseFilter;
    m_filters = form.comboBoxFilters;
    m_average = form.spinBoxAverage;
    m_limitsSection = form.widgetManualLimits;
    m_limitsEnable = form.checkBoxLimitsEnable;
    m_levelLower = form.doubleSpinBoxLevelLowerLimit;
    m_levelUpper = form.doubleSpinBoxLevelUpperLimit;
    m_peakValleySection = form.widgetPeakValleyFilter;
    m_slide = form.spinBoxSlide;
    m_noise = form.doubleSpinBoxNoiseLevel;
    m_zoneEnable = form.checkBoxStepResponseZone;
    m_zoneLower = form.doubleSpinBoxZoneLowerLimit;
    m_zoneUpper = form.doubleSpinBoxZoneUpperLimit;
    // The slide box is hidden but stays connected, and updateSettings() goes on filling it.
    form.labelSlide->hide();
    m_slide->hide();
    setEnabled(false);

    // Each entry carries its ResponseTimeFilter value as data, which onFilterChanged() reads.
    // updateSettings() uses the editor's filter as a row number instead, so the entries must stand
    // in the order of the enum values.
    m_filters->addItem(tr("None"), NoFilter);
    m_filters->addItem(tr("Moving Window Average"), MovingWindowAverage);

    m_resetAction = new QAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/resetsettings_dark_12x12.png")),
        tr("Reset"), this);
    m_resetAction->setEnabled(true);
    connect(m_resetAction, &QAction::triggered, this, &ResponseTimeSetup::reset);
    addWidget(new Utils::ToolBarSpacer(this));
    addAction(m_resetAction);

    // Connected only after the filter entries are in, because the first addItem() changes the
    // current index and would run onFilterChanged().
    connectSettings();

    // Hidden until onModeChanged() sees Manual.
    for (QWidget *w : { m_originalSection, m_filterSection, m_limitsSection, m_peakValleySection })
        w->hide();
    // The fields must be moved off the holder before it is deleted, since it destroys the children
    // it still has and the members point to those fields.
    Internal::putFormUnderStrip(this, holder);
    delete holder;
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

// The mode buttons report clicks only, whereas the spin boxes, check boxes and filter list also
// report changes made by code. Values set in updateSettings() therefore run these slots too, and
// are written back to the editor.
void ResponseTimeSetup::connectSettings()
{
    connect(m_modes, &QButtonGroup::idClicked, this, &ResponseTimeSetup::onModeChanged);
    connect(m_filters, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ResponseTimeSetup::onFilterChanged);
    connect(m_average, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ResponseTimeSetup::onAverageChanged);
    connect(m_slide, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ResponseTimeSetup::onSlideChanged);
    connect(m_noise, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeSetup::onNoiseLevelChanged);
    connect(m_levelLower, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeSetup::onLevelLowerLimitChanged);
    connect(m_levelUpper, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeSetup::onLevelUpperLimitChanged);
    connect(m_zoneLower, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeSetup::onZoneLowerLimitChanged);
    connect(m_zoneUpper, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeSetup::onZoneUpperLimitChanged);
    connect(m_limitsEnable, &QCheckBox::toggled, this, &ResponseTimeSetup::onLevelEnableChanged);
    connect(m_zoneEnable, &QCheckBox::toggled, this, &ResponseTimeSetup::onZoneEnableChanged);
    connect(m_original, &QCheckBox::toggled, this, &ResponseTimeSetup::onOriginalResponseChanged);
}

ResponseTimeSetup::~ResponseTimeSetup() = default;

// Passing the editor already in use does nothing. Otherwise the old one is disconnected first, so
// that its changes no longer reach the fields, and the fields are then filled from the new one.
// With null the panel is disabled and keeps its last values.
void ResponseTimeSetup::setResponseTimeEditor(ResponseTimeEditor *editor)
{
    if (editor == m_editor)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor) {
        connect(m_editor, &ResponseTimeEditor::modeChanged, this,
                &ResponseTimeSetup::updateSettings, Qt::DirectConnection);
        connect(m_editor, &ResponseTimeEditor::propertyChanged, this,
                &ResponseTimeSetup::updateSettings, Qt::DirectConnection);
    }
    setEnabled(m_editor != nullptr);
    updateSettings();
}

ResponseTimeEditor *ResponseTimeSetup::editor() const
{
    return m_editor;
}

void ResponseTimeSetup::updateSettings()
{
    if (!m_editor)
        return;
    // The group has no button for a mode it does not know; the check mark then stays where it is.
    if (QAbstractButton *button = m_modes->button(m_editor->mode()))
        button->setChecked(true);
    // setChecked() sends no idClicked, so the sections are shown or hidden by this direct call. It
    // also hands the mode back to the editor, which must not announce an unchanged mode:
    // modeChanged is connected directly to this method and would call it again without end.
    onModeChanged(m_modes->checkedId());
    m_filters->setCurrentIndex(m_editor->currentFilter());
    if (Spectrane::MovingAverageFilter *average = averageOf(m_editor)) {
        // The range comes before the value, here and for the boxes below, because setValue()
        // clamps to the range in force at that moment.
        m_average->setRange(average->minimumAverage(), average->maximumAverage());
        m_average->setValue(average->average());
    }
    m_average->setEnabled(m_filters->currentData().toInt() == MovingWindowAverage);
    m_slide->setRange(m_editor->minimumSlide(), m_editor->maximumSlide());
    m_slide->setValue(m_editor->slide());
    // The editor works with fractions and the box with percent: a noise level of 0.05 is shown as
    // 5, and onNoiseLevelChanged() divides by 100 on the way back.
    m_noise->setRange(m_editor->minimumNoiseLevel() * 100.0, m_editor->maximumNoiseLevel() * 100.0);
    m_noise->setValue(m_editor->noiseLevel() * 100.0);
    // Both pairs of limits share the editor's one level range.
    for (QDoubleSpinBox *box : { m_levelLower, m_levelUpper, m_zoneLower, m_zoneUpper })
        box->setRange(m_editor->minimumLevel() * 100.0, m_editor->maximumLevel() * 100.0);
    m_levelLower->setValue(m_editor->levelLowerLimit() * 100.0);
    m_levelUpper->setValue(m_editor->levelUpperLimit() * 100.0);
    m_zoneLower->setValue(m_editor->stepResponseZoneLowerLimit() * 100.0);
    m_zoneUpper->setValue(m_editor->stepResponseZoneUpperLimit() * 100.0);
    m_limitsEnable->setChecked(m_editor->isLimitsEnabled());
    m_zoneEnable->setChecked(m_editor->isStepResponseZoneEnabled());
    m_original->setChecked(m_editor->isOriginalResponseVisible());
    // A check box already in the editor's state sends no toggle: keep the
    // dependent spin boxes in line here.
    m_levelLower->setEnabled(m_limitsEnable->isChecked());
    m_levelUpper->setEnabled(m_limitsEnable->isChecked());
    m_zoneLower->setEnabled(m_zoneEnable->isChecked());
    m_zoneUpper->setEnabled(m_zoneEnable->isChecked());
}

void ResponseTimeSetup::onModeChanged(int index)
{
    // The filter, limit and peak sections belong to Manual alone. An index outside 0 to 2, such as
    // the -1 of a group with nothing checked, leaves them as they are.
    if (index >= 0 && index <= 2) {
        bool const manual = index == Manual;
        for (QWidget *w :
             { m_originalSection, m_filterSection, m_limitsSection, m_peakValleySection })
            w->setVisible(manual);
    }
    if (m_editor)
        m_editor->setMode(static_cast<ResponseTimeMode>(index));
}

void ResponseTimeSetup::onFilterChanged(int index)
{
    int const filter = m_filters->itemData(index).toInt();
    m_average->setEnabled(filter == MovingWindowAverage);
    if (m_editor)
        m_editor->setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
}

// The average is stored in the filter and not in the editor, so the editor has to be told to
// recalculate through update(). An equal value returns early, which spares a recalculation when
// updateSettings() merely puts the filter's own average into the box.
void ResponseTimeSetup::onAverageChanged(int average)
{
    if (Spectrane::MovingAverageFilter *filter = averageOf(m_editor)) {
        if (filter->average() == average)
            return;
        filter->setAverage(average);
        m_editor->update();
    }
}

void ResponseTimeSetup::onSlideChanged(int slide)
{
    if (m_editor)
        m_editor->setSlide(slide);
}

void ResponseTimeSetup::onNoiseLevelChanged(double noise)
{
    if (m_editor)
        m_editor->setNoiseLevel(noise / 100.0);
}

// The box holds percent: 10 reaches the editor as 0.1. The other limit slots convert in the same
// way.
void ResponseTimeSetup::onLevelLowerLimitChanged(double level)
{
    if (m_editor)
        m_editor->setLevelLowerLimit(level / 100.0);
}

void ResponseTimeSetup::onLevelUpperLimitChanged(double level)
{
    if (m_editor)
        m_editor->setLevelUpperLimit(level / 100.0);
}

// The two limits can be edited only while clipping is on; their values are kept when it is
// switched off.
void ResponseTimeSetup::onLevelEnableChanged(bool enable)
{
    m_levelLower->setEnabled(enable);
    m_levelUpper->setEnabled(enable);
    if (m_editor)
        m_editor->setLimitsEnabled(enable);
}

void ResponseTimeSetup::onZoneLowerLimitChanged(double limit)
{
    if (m_editor)
        m_editor->setStepResponseZoneLowerLimit(limit / 100.0);
}

void ResponseTimeSetup::onZoneUpperLimitChanged(double limit)
{
    if (m_editor)
        m_editor->setStepResponseZoneUpperLimit(limit / 100.0);
}

void ResponseTimeSetup::onZoneEnableChanged(bool enable)
{
    m_zoneLower->setEnabled(enable);
    m_zoneUpper->setEnabled(enable);
    if (m_editor)
        m_editor->setStepResponseZoneEnabled(enable);
}

void ResponseTimeSetup::onOriginalResponseChanged(bool visible)
{
    if (m_editor)
        m_editor->setOriginalResponseVisible(visible);
}

// The fields are read again explicitly, so they match the editor even if its reset sends no
// signal. Without an editor nothing changes.
void ResponseTimeSetup::reset()
{
    if (m_editor)
        m_editor->reset();
    updateSettings();
}

StepResponseRangeWidget::StepResponseRangeWidget(QWidget *parent)
    : QWidget(parent)
{
    ::Ui::StepResponseRangeWidget form;
    form.setupUi(this);
    // Known by no name, as before it was a form.
    setObjectName(QString());
    m_check = form.checkBoxStepResponseZone;
    m_start = form.doubleSpinBoxStart;
    m_end = form.doubleSpinBoxEnd;
    m_slider = form.horizontalSliderRange;
    responseTimeSetupSetPointSize(m_start);
    responseTimeSetupSetPointSize(m_end);

    connect(m_slider, &ctkDoubleRangeSlider::valuesChanged, this,
            &StepResponseRangeWidget::rangeSliderPositionsChanged);
    connect(m_start, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &StepResponseRangeWidget::startChanged);
    connect(m_end, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &StepResponseRangeWidget::endChanged);
    connect(m_check, &QCheckBox::toggled, this, &StepResponseRangeWidget::zoneVisibleChanged);
    // Fills the fields from the limits the members start with. The connections already exist, but
    // the call blocks the signals of all four controls, so no slot runs.
    updateStepResponseRange();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

void StepResponseRangeWidget::updateStepResponseRange()
{
    // Signals are blocked because the slots write to the very members being shown. Otherwise
    // setting the start box would run startChanged(), which moves the slider, whose slot sets the
    // end box and so could overwrite m_upper before it is read below.
    bool const startBlocked = m_start->blockSignals(true);
    bool const endBlocked = m_end->blockSignals(true);
    bool const sliderBlocked = m_slider->blockSignals(true);
    bool const checkBlocked = m_check->blockSignals(true);
    for (QDoubleSpinBox *box : { m_start, m_end }) {
        box->setRange(0.0, 100.0);
        box->setSingleStep(0.5);
    }
    m_start->setValue(m_lower * 100.0);
    m_end->setValue(m_upper * 100.0);
    m_slider->setRange(0.0, 100.0);
    m_slider->setValues(m_lower * 100.0, m_upper * 100.0);
    m_slider->setSingleStep(0.5);
    m_check->setChecked(m_visible);
    // The former state is restored instead of plain false, so a control that a caller had already
    // blocked stays blocked.
    m_start->blockSignals(startBlocked);
    m_end->blockSignals(endBlocked);
    m_slider->blockSignals(sliderBlocked);
    m_check->blockSignals(checkBlocked);
}

// A limit set by code counts as applied at once: both copies are set, so it leaves nothing pending
// in canApply() and no rangeChanged is sent. setUpperRange() works the same way.
void StepResponseRangeWidget::setLowerRange(double value)
{
    if (value == m_lower)
        return;
    m_lower = m_appliedLower = value;
    updateStepResponseRange();
}

void StepResponseRangeWidget::setUpperRange(double value)
{
    if (value == m_upper)
        return;
    m_upper = m_appliedUpper = value;
    updateStepResponseRange();
}

void StepResponseRangeWidget::setZoneVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = m_appliedVisible = visible;
    updateStepResponseRange();
}

// A limit is pending from the moment its box changes until it is applied. With 0.1 applied, typing
// 20 as the start makes m_lower 0.2 and the result true; typing 10 again makes it false.
bool StepResponseRangeWidget::canApply() const
{
    return m_lower != m_appliedLower || m_upper != m_appliedUpper || m_visible != m_appliedVisible;
}

// The applied copies are updated before the signal, so a receiver that asks canApply() gets false,
// and a later hide does not report the same range again. The signal is sent even if nothing was
// pending.
void StepResponseRangeWidget::applyChanges()
{
    m_appliedLower = m_lower;
    m_appliedUpper = m_upper;
    m_appliedVisible = m_visible;
    emit rangeChanged(m_lower, m_upper);
}

// The values are read from the slider, not from the arguments. The boxes then store them through
// startChanged() and endChanged(), which set the slider in turn; the circle ends because a box
// given the value it already has emits nothing.
void StepResponseRangeWidget::rangeSliderPositionsChanged(double, double)
{
    m_start->setValue(m_slider->minimumValue());
    m_end->setValue(m_slider->maximumValue());
}

// Typing 25 stores 0.25 and moves the slider's lower handle. The change stays pending:
// rangeChanged waits for applyChanges() or for the widget to be hidden.
void StepResponseRangeWidget::startChanged(double start)
{
    m_lower = start / 100.0;
    m_slider->setMinimumValue(start);
}

void StepResponseRangeWidget::endChanged(double end)
{
    m_upper = end / 100.0;
    m_slider->setMaximumPosition(end);
}

// Passed on at once, unlike the limits, which wait to be applied.
void StepResponseRangeWidget::zoneVisibleChanged(bool visible)
{
    emit rangeVisibleChanged(visible);
}

void StepResponseRangeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

// Hiding the widget applies pending limits, so an edit is not lost when it is closed without
// applyChanges(). Unlike there, nothing is sent if both limits are unchanged, and the copies are
// updated first so that the same edit is reported once.
void StepResponseRangeWidget::hideEvent(QHideEvent *event)
{
    if (m_lower != m_appliedLower || m_upper != m_appliedUpper) {
        m_appliedLower = m_lower;
        m_appliedUpper = m_upper;
        emit rangeChanged(m_lower, m_upper);
    }
    QWidget::hideEvent(event);
}

} // namespace PEXARO_VIEWS_NAMESPACE
