/*
 * Declares the calibration wizard's widget, whose public slots move through the steps and whose
 * can...() methods say which moves are allowed. The lamp and meter come through the two Contains
 * base classes, which call for the lampChanged() and meterChanged() overrides. Widgets and working
 * state sit behind two pointers, so users of the class need neither the form nor the private type.
 */
#pragma once

#include <corvane/devices/containslamp.h>
#include <corvane/devices/containsmeter.h>
#include <lumentor/lightsourcecalibrationtool.h>
#include <meter/ireading.h>

#include <QWidget>

namespace Application {
class IApplication;
}
namespace Lamp {
class IChromaticityCalibration;
}

namespace Lumentor {

class Ui_LightSourceCalibrationEditor;
namespace Internal {
class LightSourceCalibrationEditorPrivate;
}

// The two-page wizard of the light-source calibration: pick and connect a
// lamp, then run quick or complete calibration with the meter and finish
// by writing the colour-temperature table into the lamp.
class LightSourceCalibrationEditor : public QWidget, public ContainsMeter, public ContainsLamp
{
    Q_OBJECT

public:
    // Each value is a single bit, so that a set of actions fits in ActionStates: Previous and
    // Finish together are 1 + 32 = 33. A new action needs the next free power of two.
    enum ActionState {
        NoAction = 0,
        ActionPrevious = 1,
        ActionNext = 2,
        ActionReset = 4,
        ActionCancel = 8,
        ActionSkip = 16,
        ActionFinish = 32
    };
    Q_DECLARE_FLAGS(ActionStates, ActionState)
    Q_FLAG(ActionStates)

    LightSourceCalibrationEditor(Application::IApplication *application,
                                 LightSourceCalibrationTool *tool, QWidget *parent = nullptr);
    ~LightSourceCalibrationEditor() override;

    // The calibration object of the opened lamp, or null before a lamp has supplied one. Callers
    // share ownership.
    QSharedPointer<Lamp::IChromaticityCalibration> process() const;
    void setActionState(ActionStates flags, bool on);

    void meterChanged(bool connect) override;
    void lampChanged(bool connect) override;

signals:
    void done();
    void statusChanged();

public slots:
    virtual void reset();
    virtual void finish();
    virtual void cancel();
    virtual bool canNext();
    virtual bool canPrevious();
    virtual bool canCancel();
    virtual bool canFinish();
    virtual bool canReset();
    virtual bool canSkip();
    virtual void next();
    virtual void previous();
    virtual void skip();
    // Without an argument it rebuilds the allowed actions for the current state.
    virtual void updateState(Lumentor::LightSourceCalibrationEditor::ActionState action = NoAction);
    virtual void updateButtons();

private slots:
    void modelActivated(int index);
    void lampIsOpenChanged();
    void lampReadingChanged();
    void lampStatusChanged();
    void onLampConnect();
    void onLampSetup();
    void lampConnect();
    void lampDisconnect();
    void updateMeter();
    void updateReading(Meter::IReadingPtr const &reading, int index = 0);
    void updateColorTemperatureFactor(int factorIndex);
    void onCalibrationModesClicked(int mode);
    void onStateChanged(Lumentor::LightSourceCalibrationState state);
    void onCalibrationModeChanged(Lumentor::LightSourceCalibrationMode mode);

private:
    void connectControls();
    void showStatePage();
    void waitForLamp(QString const &text);
    void lampWaitOver();
    void initColorTemperature();
    void initReading();
    void setRow(int row);

    // Both are created in the constructor and deleted in the destructor.
    Ui_LightSourceCalibrationEditor *ui;
    Internal::LightSourceCalibrationEditorPrivate *d;
};

} // namespace Lumentor

// Lets two ActionState values be joined with | into an ActionStates.
Q_DECLARE_OPERATORS_FOR_FLAGS(Lumentor::LightSourceCalibrationEditor::ActionStates)
