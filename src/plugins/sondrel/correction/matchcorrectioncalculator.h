#pragma once

#include "containsmatchcorrection.h"

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Sondrel {

class Ui_MatchCorrectionCalculator;

// A form for working out a match correction from a measured and a
// reference point. It has no behaviour: it is shown disabled, computes
// nothing and holds no correction, so its dialog yields none.
class MatchCorrectionCalculator : public QWidget,
                                  public ContainsMatchCorrection,
                                  public ContainsMeter
{
    Q_OBJECT

public:
    explicit MatchCorrectionCalculator(bool editable, QWidget *parent = nullptr);
    ~MatchCorrectionCalculator() override;

    void meterChanged(bool) override { }
    void matchChanged(bool) override { }

signals:
    void nameChanged();
    void apply();
    void reset();

private slots:
    void onOk();
    void onCancel();
    void matchNameChanged();
    void referenceChanged() { }
    void measurementChanged() { }
    void measurementValueChanged(int) { }
    void referenceValueChanged(int) { }
    void updateMatchCorrection() { }
    void referenceCaptured(int) { }
    void measurementCaptured(int) { }

private:
    Ui_MatchCorrectionCalculator *form;
};

} // namespace Sondrel
