#pragma once

#include <QWidget>

namespace Application {
class IApplication;
class ITool;
} // namespace Application

namespace Lumentor {

namespace Internal {
class LightSourceCalibrationStatusPrivate;
}

// The calibration tool's entry in a host's list of tools: a description
// and a "Calibrate" button that asks the host to open the tool's editor.
class LightSourceCalibrationStatus : public QWidget
{
    Q_OBJECT

public:
    LightSourceCalibrationStatus(Application::IApplication *application, Application::ITool *tool,
                                 QWidget *parent = nullptr);
    ~LightSourceCalibrationStatus() override;

public slots:
    void onCalibrate();

private:
    Internal::LightSourceCalibrationStatusPrivate *d;
};

} // namespace Lumentor
