#pragma once

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Application {
class IApplication;
}

namespace Sondrel {

class MatchCorrrectionSetup;
class MatrixCorrectionSetup;
class OverallCorrectionSetup;
class SpectralMatchCorrrectionSetup;
class SpectralWavelengthCheck;
class Ui_CalibrationPane;

// The "Correction" pane of the meter utility: the correction pages of a
// meter as tabs, only those that fit its type, with "Overall" last for the
// maker's colorimeters. The pane hands its meter on to every page; a
// cleared meter is handed on too, so no page keeps working on a meter the
// pane has let go.
class CalibrationPane : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit CalibrationPane(Application::IApplication *application, QWidget *parent = nullptr);
    ~CalibrationPane() override;

    void meterChanged(bool hasMeter) override;

public slots:
    void updateMeter();

private:
    Ui_CalibrationPane *form;
    Application::IApplication *application;
    MatrixCorrectionSetup *matrixEditor;
    OverallCorrectionSetup *overallEditor;
    MatchCorrrectionSetup *matchEditor;
    SpectralMatchCorrrectionSetup *spectralMatchEditor;
    SpectralWavelengthCheck *wavelengthCheck;
};

} // namespace Sondrel
