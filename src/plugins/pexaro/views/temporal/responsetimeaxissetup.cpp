#include "responsetimeaxissetup.h"

#include <utils/typedfield.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

ResponseTimeAxisSetup::ResponseTimeAxisSetup(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Pexaro__ResponseTimeAxisSetup"));
    setWindowTitle(QStringLiteral("Form"));
    resize(279, 256);
    new QVBoxLayout(this);
    m_y = makeAxis(QLatin1Char('Y'), tr("Y-Axis"));
    m_x = makeAxis(QLatin1Char('X'), tr("X-Axis"));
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

ResponseTimeAxisSetup::Axis ResponseTimeAxisSetup::makeAxis(QChar letter, QString const &title)
{
    QString const l(letter);
    auto *group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("groupBox%1Axis").arg(l));
    auto *layout = new QVBoxLayout(group);
    Axis axis;
    axis.automatic = new QRadioButton(tr("Auto"), group);
    axis.automatic->setObjectName(QStringLiteral("radioButton%1ScaleAuto").arg(l));
    axis.custom = new QRadioButton(tr("Custom"), group);
    axis.custom->setObjectName(QStringLiteral("radioButton%1ScaleCustom").arg(l));
    auto *row = new QHBoxLayout;
    row->addWidget(axis.automatic);
    row->addWidget(axis.custom);
    layout->addLayout(row);
    axis.buttons = new QButtonGroup(this);
    axis.buttons->setObjectName(QStringLiteral("buttonGroup%1AxisScale").arg(l));
    axis.buttons->setExclusive(true);
    axis.buttons->addButton(axis.automatic, AutoScale);
    axis.buttons->addButton(axis.custom, CustomScale);

    auto *form = new QFormLayout;
    auto limit
        = [&](QString const &which, QString const &text, QDoubleSpinBox *&box, QLabel *&value) {
              auto *name = new QLabel(text, group);
              name->setObjectName(QStringLiteral("label%1%2").arg(which, l));
              box = new QDoubleSpinBox(group);
              box->setObjectName(QStringLiteral("doubleSpinBox%1%2").arg(which, l));
              box->setMaximum(100000.0);
              value = new QLabel(QStringLiteral("0"), group);
              value->setObjectName(QStringLiteral("label%1%2Value").arg(which, l));
              value->setMinimumWidth(100);
              auto *line = new QHBoxLayout;
              line->addWidget(box);
              line->addWidget(value);
              form->addRow(name, line);
          };
    limit(QStringLiteral("Minimum"), tr("Minimum:"), axis.minimumBox, axis.minimumLabel);
    limit(QStringLiteral("Maximum"), tr("Maximum:"), axis.maximumBox, axis.maximumLabel);
    layout->addLayout(form);
    static_cast<QVBoxLayout *>(this->layout())->addWidget(group);
    return axis;
}

void ResponseTimeAxisSetup::setResponseTimePlot(ResponseTimePlot *plot)
{
    m_plot = plot;
    refresh(m_x, m_xScale, m_minimumX, m_maximumX);
    refresh(m_y, m_yScale, m_minimumY, m_maximumY);
}

void ResponseTimeAxisSetup::refresh(Axis const &axis, TemporalAxisScale scale, double minimum,
                                    double maximum)
{
    bool custom = false;
    if (scale == CustomScale) {
        // Not blocked: a value the box had to change is announced.
        axis.minimumBox->setValue(minimum);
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

void ResponseTimeAxisSetup::storeLimit(double &stored, double value, QDoubleSpinBox *box,
                                       void (ResponseTimeAxisSetup::*signal)(double))
{
    // A NaN never equals the stored value, but is no limit either.
    if (value == stored || value != value)
        return;
    stored = value;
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
