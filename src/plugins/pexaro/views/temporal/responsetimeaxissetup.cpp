/*
 * Runs the axis panel of the response-time chart. A click on a scale button or an edit in a number
 * box arrives in a slot that forwards to the matching public setter, so user input and calls from
 * code take one path. The setter returns early on an unchanged value, otherwise stores it and
 * emits its signal. Scale changes then go through refresh(), which swaps the boxes and labels of
 * that axis, while limits go through storeLimit(), which also updates the box.
 */
#include "responsetimeaxissetup.h"

#include "ui_responsetimeaxissetup.h"

#include <utils/fields/typedfield.h>

#include <QButtonGroup>

namespace PEXARO_VIEWS_NAMESPACE {

// The form object is local and ends with the constructor; the widgets live on as children of this
// panel, and m_x and m_y keep the pointers. Both must be filled before the connections, which use
// their boxes and groups.
ResponseTimeAxisSetup::ResponseTimeAxisSetup(QWidget *parent)
    : QWidget(parent)
{
    Ui_ResponseTimeAxisSetup form;
    form.setupUi(this);
    m_y = axis(QLatin1Char('Y'), form.radioButtonYScaleAuto, form.radioButtonYScaleCustom,
               form.doubleSpinBoxMinimumY, form.doubleSpinBoxMaximumY, form.labelMinimumYValue,
               form.labelMaximumYValue);
    m_x = axis(QLatin1Char('X'), form.radioButtonXScaleAuto, form.radioButtonXScaleCustom,
               form.doubleSpinBoxMinimumX, form.doubleSpinBoxMaximumX, form.labelMinimumXValue,
               form.labelMaximumXValue);
    connect(m_x.buttons, &QButtonGroup::idClicked, this,
            &ResponseTimeAxisSetup::temporalXAxisScaleClicked);
    connect(m_y.buttons, &QButtonGroup::idClicked, this,
            &ResponseTimeAxisSetup::temporalYAxisScaleClicked);
    connect(m_x.minimumBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeAxisSetup::minimumXValueChanged);
    connect(m_x.maximumBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeAxisSetup::maximumXValueChanged);
    connect(m_y.minimumBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeAxisSetup::minimumYValueChanged);
    connect(m_y.maximumBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResponseTimeAxisSetup::maximumYValueChanged);
    refresh(m_x, m_xScale, m_minimumX, m_maximumX);
    refresh(m_y, m_yScale, m_minimumY, m_maximumY);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

ResponseTimeAxisSetup::Axis ResponseTimeAxisSetup::axis(QChar letter, QRadioButton *automatic,
                                                        QRadioButton *custom,
                                                        QDoubleSpinBox *minimumBox,
                                                        QDoubleSpinBox *maximumBox,
                                                        QLabel *minimumLabel, QLabel *maximumLabel)
{
    Axis axis { new QButtonGroup(this), automatic,   custom, minimumBox, maximumBox,
                minimumLabel,           maximumLabel };
    axis.buttons->setObjectName(QStringLiteral("buttonGroup%1AxisScale").arg(letter));
    axis.buttons->setExclusive(true);
    // The enum value serves as the button's id, so the id reported by a click can be cast straight
    // back to a TemporalAxisScale.
    axis.buttons->addButton(axis.automatic, AutoScale);
    axis.buttons->addButton(axis.custom, CustomScale);
    return axis;
}

void ResponseTimeAxisSetup::setResponseTimePlot(ResponseTimePlot *plot)
{
    m_plot = plot;
    // Shows the values already held; nothing is read from the plot.
    refresh(m_x, m_xScale, m_minimumX, m_maximumX);
    refresh(m_y, m_yScale, m_minimumY, m_maximumY);
}

// Makes the widgets of one axis match the given scale. The limits are passed by value, so a slot
// that changes the stored ones while the boxes are being set does not alter the numbers used here.
void ResponseTimeAxisSetup::refresh(Axis const &axis, TemporalAxisScale scale, double minimum,
                                    double maximum)
{
    bool custom = false;
    if (scale == CustomScale) {
        // Not blocked: a value the box had to change is announced.
        axis.minimumBox->setValue(minimum);
        // Suppose 1000 is stored, the box ends at 500 and now shows 0: it takes 500 and signals,
        // and storeLimit() then stores and announces 500. A value that fits equals the stored one
        // and goes no further.
        axis.maximumBox->setValue(maximum);
        axis.custom->setChecked(true);
        custom = true;
    } else if (scale == AutoScale) {
        axis.automatic->setChecked(true);
        axis.minimumLabel->setText(tr("Auto"));
        axis.maximumLabel->setText(tr("Auto"));
    } else {
        // Nothing selected.
        axis.buttons->setExclusive(false);
        // An exclusive group does not let its checked button be cleared, so both are cleared while
        // exclusivity is off.
        axis.automatic->setChecked(false);
        axis.custom->setChecked(false);
        axis.buttons->setExclusive(true);
    }
    axis.minimumBox->setVisible(custom);
    axis.maximumBox->setVisible(custom);
    axis.minimumLabel->setVisible(!custom);
    axis.maximumLabel->setVisible(!custom);
}

void ResponseTimeAxisSetup::setTemporalXAxisScale(TemporalAxisScale scale)
{
    if (scale == m_xScale)
        return;
    // Stored before the signal, so a listener that reads the scale sees the new one and a listener
    // that sets it again ends at the check above. refresh() comes last and uses the member, so it
    // shows a scale changed meanwhile by a listener.
    m_xScale = scale;
    emit temporalXAxisScaleChanged(scale);
    refresh(m_x, m_xScale, m_minimumX, m_maximumX);
}

void ResponseTimeAxisSetup::setTemporalYAxisScale(TemporalAxisScale scale)
{
    if (scale == m_yScale)
        return;
    m_yScale = scale;
    emit temporalYAxisScaleChanged(scale);
    refresh(m_y, m_yScale, m_minimumY, m_maximumY);
}

// Shared by the four limit setters; each passes its own field, box and signal, and the three must
// belong to the same limit.
void ResponseTimeAxisSetup::storeLimit(double &stored, double value, QDoubleSpinBox *box,
                                       void (ResponseTimeAxisSetup::*signal)(double))
{
    // A NaN never equals the stored value, but is no limit either.
    if (value == stored || value != value)
        return;
    stored = value;
    // Without the block, a box that rounds would send its own value back here: with two decimals,
    // 0.126 would return as 0.13 and replace the stored number. The former block state is put back
    // afterwards, not simply cleared.
    bool const blocked = box->blockSignals(true);
    box->setValue(value);
    box->blockSignals(blocked);
    emit(this->*signal)(value);
}

void ResponseTimeAxisSetup::setMinimumXScale(double value)
{
    storeLimit(m_minimumX, value, m_x.minimumBox, &ResponseTimeAxisSetup::minimumXScaleChanged);
}

void ResponseTimeAxisSetup::setMaximumXScale(double value)
{
    storeLimit(m_maximumX, value, m_x.maximumBox, &ResponseTimeAxisSetup::maximumXScaleChanged);
}

void ResponseTimeAxisSetup::setMinimumYScale(double value)
{
    storeLimit(m_minimumY, value, m_y.minimumBox, &ResponseTimeAxisSetup::minimumYScaleChanged);
}

void ResponseTimeAxisSetup::setMaximumYScale(double value)
{
    storeLimit(m_maximumY, value, m_y.maximumBox, &ResponseTimeAxisSetup::maximumYScaleChanged);
}

void ResponseTimeAxisSetup::temporalXAxisScaleClicked(int id)
{
    // setChecked() in refresh() does not cause idClicked, so this runs for clicks and not for
    // changes made by code.
    setTemporalXAxisScale(static_cast<TemporalAxisScale>(id));
}

void ResponseTimeAxisSetup::temporalYAxisScaleClicked(int id)
{
    setTemporalYAxisScale(static_cast<TemporalAxisScale>(id));
}

void ResponseTimeAxisSetup::minimumXValueChanged(double value)
{
    setMinimumXScale(value);
}

void ResponseTimeAxisSetup::maximumXValueChanged(double value)
{
    setMaximumXScale(value);
}

void ResponseTimeAxisSetup::minimumYValueChanged(double value)
{
    setMinimumYScale(value);
}

void ResponseTimeAxisSetup::maximumYValueChanged(double value)
{
    setMaximumYScale(value);
}

} // namespace PEXARO_VIEWS_NAMESPACE
