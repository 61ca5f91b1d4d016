#pragma once

#include <QWidget>

namespace Utils {
class Slider;
}

namespace Calibrator {

class Ui_ReadingSignalStrengthWidget;

// A read-only gauge of where the last reading's signal lies against the
// ideal band: the band is green while the value lies on it, red otherwise.
class ReadingSignalStrengthWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingSignalStrengthWidget(QWidget *parent = nullptr);
    ~ReadingSignalStrengthWidget() override;

    int minimum() const;
    void setMinimum(int value);
    int maximum() const;
    void setMaximum(int value);
    int currentValue() const;
    void setCurrentValue(int value);
    int lowValue() const;
    void setLowValue(int value);
    int highValue() const;
    void setHighValue(int value);
    // The band, not the scale.
    void setRange(int low, int high);
    Utils::Slider *slider() const;

private:
    Ui_ReadingSignalStrengthWidget *ui;
};

} // namespace Calibrator
