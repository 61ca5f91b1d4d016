#pragma once

#include <corvane/devices/containslamp.h>
#include <corvane/devices/imetertool.h>
#include <lumentor/lightsourcecalibrationsearch.h>
#include <meter/ireading.h>

namespace Lumentor {

enum LightSourceCalibrationState : int {
    StateIdle = 0,
    StateSelectLamp = 1,
    StateTargetCurrent = 2
};

class LightSourceCalibrationEditor;
namespace Internal {
class LightSourceCalibrationToolPrivate;
}

// Calibrates the colour-temperature table of a programmable lamp against
// the current meter: a capture runs the search for one level (quick) or
// every level (complete) as a capture activity; the editor writes the
// table into the lamp at the end.
class LightSourceCalibrationTool : public Application::IMeterTool, public ContainsLamp
{
    Q_OBJECT
    Q_INTERFACES(Application::IMeterTool)

public:
    explicit LightSourceCalibrationTool(Application::IApplication *application);
    ~LightSourceCalibrationTool() override;

    Application::IApplication *application() override;
    bool isSupported() const override;
    bool isAvailable() const override;
    QString id() const override;
    QString displayName() const override;
    void setDisplayName(QString const &name) override;
    bool supportsLogging() const override;
    QString logFileName() const override;
    QWidget *createStatus(QWidget *parent) override;
    void destroyStatus(int index) override;
    QWidget *createEditor(int index, QWidget *parent) override;
    void destroyEditor(int index) override;
    QString storageLocation() const override;
    bool canCapture() const override;
    void capture() override;
    void abort() override;
    bool canAbort() const override;
    bool process(bool &finished) override;
    virtual bool isCalibrationCompleted() const;

    void meterChanged(bool taken) override;
    void lampChanged(bool taken) override;

    LightSourceCalibrationMode calibrationMode() const;
    void setCalibrationMode(LightSourceCalibrationMode mode);
    LightSourceCalibrationState state() const;
    void setState(LightSourceCalibrationState state);

    // The pause after each change of the target current (5000 ms).
    void setSettleTime(int milliseconds);
    LightSourceCalibrationSearch *search() const;

signals:
    void readingChanged(Meter::IReadingPtr const &reading);
    void stateChanged(Lumentor::LightSourceCalibrationState state);
    void busyChanged(bool busy);
    void factorCompleted(int index);
    void calibrationModeChanged(Lumentor::LightSourceCalibrationMode mode);

private:
    Internal::LightSourceCalibrationToolPrivate *d;
};

} // namespace Lumentor

Q_DECLARE_METATYPE(Lumentor::LightSourceCalibrationState)
Q_DECLARE_METATYPE(Lumentor::LightSourceCalibrationMode)
