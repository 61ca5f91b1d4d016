/*
 * Keeps the chosen mode, domain and axis scaling in step between stored fields, form controls and
 * listeners. A click reaches a slot that casts the button's id to its enum and calls the public
 * setter, so clicks and program calls share one path: the setter returns on an unchanged value,
 * stores the new one, refreshes the controls and emits. Typed limits go the same way through
 * storeLimit. Which y scales are offered depends on the plot given to setFlickerPlot, whose domain
 * and mode are read each time the y controls are refreshed.
 */
#include "flickerplotsetup.h"

#include "flickerplot.h"

#include "ui_flickeraxissetup.h"
#include "ui_flickerplotsetup.h"

#include <utils/fields/typedfield.h>

#include <QButtonGroup>

namespace PEXARO_VIEWS_NAMESPACE {

FlickerPlotSetup::FlickerPlotSetup(QWidget *parent)
    : QWidget(parent)
    , m_domainGroup(new QButtonGroup(this))
    , m_modeGroup(new QButtonGroup(this))
{
    Ui_FlickerPlotSetup form;
    form.setupUi(this);
    m_domainGroup->setObjectName(QStringLiteral("buttonGroupDomain"));
    m_modeGroup->setObjectName(QStringLiteral("buttonGroupMode"));
    QRadioButton *time = form.radioButtonTimeDomain;
    QRadioButton *frequency = form.radioButtonFrequencyDomain;
    QRadioButton *single = form.radioButtonSingleMode;
    QRadioButton *multiple = form.radioButtonMultipleMode;

    // The checked buttons have to match the field defaults SingleMode and TimeDomain, since the
    // setters return early on an equal value and would not correct a difference.
    single->setChecked(true);
    time->setChecked(true);
    m_domainGroup->setExclusive(true);
    m_modeGroup->setExclusive(true);
    // Each button's id is its enum value, which lets the click slots cast the id straight back and
    // the setters find the button by its mode or domain.
    m_modeGroup->addButton(single, SingleMode);
    m_modeGroup->addButton(multiple, MultipleMode);
    m_domainGroup->addButton(time, TimeDomain);
    m_domainGroup->addButton(frequency, FrequencyDomain);
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &FlickerPlotSetup::temporalModeClicked);
    connect(m_domainGroup, &QButtonGroup::idClicked, this,
            &FlickerPlotSetup::temporalDomainClicked);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

// The field is written before the signal, so a listener calling temporalMode() gets the new value.
// setChecked does not raise idClicked, so updating the button does not come back here.
void FlickerPlotSetup::setTemporalMode(TemporalMode mode)
{
    if (mode == m_temporalMode)
        return;
    m_temporalMode = mode;
    // A mode that has no button in the group is still stored and announced; only the button update
    // is skipped.
    if (QAbstractButton *button = m_modeGroup->button(mode))
        button->setChecked(true);
    emit temporalModeChanged(m_temporalMode);
}

void FlickerPlotSetup::setTemporalDomain(TemporalDomain domain)
{
    if (domain == m_temporalDomain)
        return;
    m_temporalDomain = domain;
    if (QAbstractButton *button = m_domainGroup->button(domain))
        button->setChecked(true);
    emit temporalDomainChanged(m_temporalDomain);
}

void FlickerPlotSetup::temporalModeClicked(int id)
{
    setTemporalMode(static_cast<TemporalMode>(id));
}

void FlickerPlotSetup::temporalDomainClicked(int id)
{
    setTemporalDomain(static_cast<TemporalDomain>(id));
}

FlickerAxisSetup::FlickerAxisSetup(QWidget *parent)
    : QWidget(parent)
{
    Ui_FlickerAxisSetup form;
    form.setupUi(this);
    m_yGroup = form.groupBoxYAxis;
    m_yAuto = form.radioButtonYScaleAuto;
    m_yNormal = form.radioButtonYScaleNormal;
    m_yCustom = form.radioButtonYScaleCustom;
    m_minimumYBox = form.doubleSpinBoxMinimumY;
    m_maximumYBox = form.doubleSpinBoxMaximumY;
    m_minimumYLabel = form.labelMinimumValueY;
    m_maximumYLabel = form.labelMaximumValueY;
    m_xGroup = form.groupBoxXAxis;
    m_xAuto = form.radioButtonXScaleAuto;
    m_xCustom = form.radioButtonXScaleCustom;
    m_minimumXBox = form.doubleSpinBoxMinimumX;
    m_maximumXBox = form.doubleSpinBoxMaximumX;
    m_minimumXLabel = form.labelMinimumValueX;
    m_maximumXLabel = form.labelMaximumValueX;

    m_xButtons = new QButtonGroup(this);
    m_xButtons->setObjectName(QStringLiteral("buttonGroupXAxisScale"));
    m_xButtons->setExclusive(true);
    m_xButtons->addButton(m_xAuto, AutoScale);
    m_xButtons->addButton(m_xCustom, CustomScale);
    m_yButtons = new QButtonGroup(this);
    m_yButtons->setObjectName(QStringLiteral("buttonGroupYAxisScale"));
    m_yButtons->setExclusive(true);
    m_yButtons->addButton(m_yAuto, AutoScale);
    m_yButtons->addButton(m_yNormal, NormalizedScale);
    m_yButtons->addButton(m_yCustom, CustomScale);

    connect(m_xButtons, &QButtonGroup::idClicked, this,
            &FlickerAxisSetup::temporalXAxisScaleClicked);
    connect(m_yButtons, &QButtonGroup::idClicked, this,
            &FlickerAxisSetup::temporalYAxisScaleClicked);
    connect(m_maximumXBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::maximumXValueChanged);
    connect(m_minimumXBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::minimumXValueChanged);
    connect(m_maximumYBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::maximumYValueChanged);
    connect(m_minimumYBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::minimumYValueChanged);
    m_xGroup->show();
    m_yGroup->show();
    // Both scales start as AutoScale, so these calls show the labels and hide the spin boxes; with
    // no plot set yet, the Normalized button is hidden too.
    updateXControls();
    updateYControls();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

// The plot is kept as a plain pointer and read on later refreshes, so it must stay alive while it
// is set here; null is accepted and withdraws the Normalized choice. Nothing here listens to the
// plot, but calling this again with the same plot refreshes the choice after its domain or mode
// has changed.
void FlickerAxisSetup::setFlickerPlot(FlickerPlot *plot)
{
    m_plot = plot;
    updateYControls();
}

void FlickerAxisSetup::showXAxisSettings()
{
    m_xGroup->show();
}

void FlickerAxisSetup::showYAxisSettings()
{
    m_yGroup->show();
}

void FlickerAxisSetup::setTemporalXAxisScale(TemporalAxisScale scale)
{
    if (scale == m_xScale)
        return;
    m_xScale = scale;
    emit temporalXAxisScaleChanged(scale);
    updateXControls();
}

void FlickerAxisSetup::setTemporalYAxisScale(TemporalAxisScale scale)
{
    if (scale == m_yScale)
        return;
    m_yScale = scale;
    emit temporalYAxisScaleChanged(scale);
    updateYControls();
}

// The field, box and signal passed must belong to the same limit. The value is stored as given,
// even when the box rounds or clamps what it shows; updateXControls and updateYControls take over
// the shown value when they refresh a custom scale.
void FlickerAxisSetup::storeLimit(double &stored, double value, QDoubleSpinBox *box,
                                  void (FlickerAxisSetup::*signal)(double))
{
    if (value == stored)
        return;
    stored = value;
    // Blocking keeps the box's valueChanged from calling the setter again with a rounded or
    // clamped value. The earlier blocking state is put back, so a box that a caller had blocked
    // stays blocked.
    bool const blocked = box->blockSignals(true);
    box->setValue(value);
    box->blockSignals(blocked);
    emit(this->*signal)(value);
}

void FlickerAxisSetup::setMinimumXScale(double value)
{
    storeLimit(m_minimumX, value, m_minimumXBox, &FlickerAxisSetup::minimumXScaleChanged);
}

void FlickerAxisSetup::setMaximumXScale(double value)
{
    storeLimit(m_maximumX, value, m_maximumXBox, &FlickerAxisSetup::maximumXScaleChanged);
}

void FlickerAxisSetup::setMinimumYScale(double value)
{
    storeLimit(m_minimumY, value, m_minimumYBox, &FlickerAxisSetup::minimumYScaleChanged);
}

void FlickerAxisSetup::setMaximumYScale(double value)
{
    storeLimit(m_maximumY, value, m_maximumYBox, &FlickerAxisSetup::maximumYScaleChanged);
}

void FlickerAxisSetup::temporalXAxisScaleClicked(int id)
{
    setTemporalXAxisScale(static_cast<TemporalAxisScale>(id));
}

void FlickerAxisSetup::temporalYAxisScaleClicked(int id)
{
    setTemporalYAxisScale(static_cast<TemporalAxisScale>(id));
}

void FlickerAxisSetup::minimumXValueChanged(double value)
{
    setMinimumXScale(value);
}

void FlickerAxisSetup::maximumXValueChanged(double value)
{
    setMaximumXScale(value);
}

void FlickerAxisSetup::minimumYValueChanged(double value)
{
    setMinimumYScale(value);
}

void FlickerAxisSetup::maximumYValueChanged(double value)
{
    setMaximumYScale(value);
}

bool FlickerAxisSetup::normalizedOffered() const
{
    return m_plot && m_plot->temporalDomain() == TimeDomain && m_plot->temporalMode() == SingleMode;
}

void FlickerAxisSetup::updateXControls()
{
    bool custom = false;
    if (m_xScale == CustomScale) {
        // A value the box cannot show is clamped, and the clamped value is
        // the one kept and announced.
        m_minimumXBox->setValue(m_minimumX);
        m_maximumXBox->setValue(m_maximumX);
        // The explicit calls cover a box that setValue did not change. Say a box stops at 100 and
        // a limit of 250 was stored earlier: it already shows 100, setValue(250) leaves it there
        // without a signal, and only the call with the box's value stores 100 and announces it.
        setMinimumXScale(m_minimumXBox->value());
        setMaximumXScale(m_maximumXBox->value());
        m_xCustom->setChecked(true);
        custom = true;
    } else if (m_xScale == AutoScale) {
        m_xAuto->setChecked(true);
        m_minimumXLabel->setText(tr("Auto"));
        m_maximumXLabel->setText(tr("Auto"));
    }
    m_minimumXBox->setVisible(custom);
    m_maximumXBox->setVisible(custom);
    m_minimumXLabel->setVisible(!custom);
    m_maximumXLabel->setVisible(!custom);
}

void FlickerAxisSetup::updateYControls()
{
    bool const offered = normalizedOffered();
    bool custom = false;
    if (m_yScale == CustomScale) {
        m_minimumYBox->setValue(m_minimumY);
        m_maximumYBox->setValue(m_maximumY);
        setMinimumYScale(m_minimumYBox->value());
        setMaximumYScale(m_maximumYBox->value());
        m_yCustom->setChecked(true);
        custom = true;
    } else if (m_yScale == NormalizedScale && offered) {
        m_yNormal->setChecked(true);
        m_minimumYLabel->setText(QStringLiteral("0 %"));
        m_maximumYLabel->setText(QStringLiteral("100 %"));
    } else {
        // Also reached when NormalizedScale is stored but not offered. Only the display falls back
        // to Auto: m_yScale keeps its value, so the normalized display returns once the plot
        // qualifies again and the controls are refreshed.
        m_yAuto->setChecked(true);
        m_minimumYLabel->setText(tr("Auto"));
        m_maximumYLabel->setText(tr("Auto"));
    }
    m_minimumYBox->setVisible(custom);
    m_maximumYBox->setVisible(custom);
    m_minimumYLabel->setVisible(!custom);
    m_maximumYLabel->setVisible(!custom);
    m_yNormal->setEnabled(offered);
    m_yNormal->setVisible(offered);
}

} // namespace PEXARO_VIEWS_NAMESPACE
