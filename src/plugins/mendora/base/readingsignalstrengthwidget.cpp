/*
 * Wraps the one slider of the form as a gauge. The getters and setters pass straight through to
 * it, so the slider holds the value, the scale and the band, and this class keeps no copy that
 * could drift from them. The constructor must have built the form before any of them is called.
 */
#include "readingsignalstrengthwidget.h"

#include "ui_readingsignalstrengthwidget.h"

#include <utils/widgets/slider.h>

namespace Calibrator {

ReadingSignalStrengthWidget::ReadingSignalStrengthWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ReadingSignalStrengthWidget)
{
    // Creates the slider, so it has to come before the two calls that use it.
    ui->setupUi(this);
    // The range shown starts empty (the slider's low and high values are 0);
    // these two are no properties the form could set.
    ui->horizontalSlider->setReadOnly(true);
    ui->horizontalSlider->setDisplayRange(true);
}

ReadingSignalStrengthWidget::~ReadingSignalStrengthWidget()
{
    // The form object is no QWidget and has no parent to free it; the slider it points to is a
    // child of this widget and goes with it.
    delete ui;
}

int ReadingSignalStrengthWidget::minimum() const
{
    return ui->horizontalSlider->minimum();
}

void ReadingSignalStrengthWidget::setMinimum(int value)
{
    ui->horizontalSlider->setMinimum(value);
}

int ReadingSignalStrengthWidget::maximum() const
{
    return ui->horizontalSlider->maximum();
}

void ReadingSignalStrengthWidget::setMaximum(int value)
{
    ui->horizontalSlider->setMaximum(value);
}

int ReadingSignalStrengthWidget::currentValue() const
{
    return ui->horizontalSlider->value();
}

void ReadingSignalStrengthWidget::setCurrentValue(int value)
{
    ui->horizontalSlider->setValue(value);
}

int ReadingSignalStrengthWidget::lowValue() const
{
    return ui->horizontalSlider->lowValue();
}

void ReadingSignalStrengthWidget::setLowValue(int value)
{
    ui->horizontalSlider->setLowValue(value);
}

int ReadingSignalStrengthWidget::highValue() const
{
    return ui->horizontalSlider->highValue();
}

void ReadingSignalStrengthWidget::setHighValue(int value)
{
    ui->horizontalSlider->setHighValue(value);
}

void ReadingSignalStrengthWidget::setRange(int low, int high)
{
    ui->horizontalSlider->setRange(low, high);
}

Utils::Slider *ReadingSignalStrengthWidget::slider() const
{
    // Still owned by this widget: a caller must not delete it or keep it longer than the gauge.
    return ui->horizontalSlider;
}

} // namespace Calibrator
