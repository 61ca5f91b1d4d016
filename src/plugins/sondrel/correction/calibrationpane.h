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

namespace Internal {
class MeterWait;
}

// The "Correction" pane of the meter utility: the correction pages of a
// meter as tabs, only those that fit its type, with "Overall" last for the
// maker's colorimeters. The pane hands its meter on to every page; a
// cleared meter is handed on too, so no page keeps working on a meter the
// pane has let go. An open meter's corrections are read off the window's
// thread before the pages get it (the pane says meanwhile which meter it
// waits for), so that showing a page asks the meter nothing.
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
    // Hands `meter` on to every page.
    void handOn(QSharedPointer<Meter::IMeter> const &meter);

    Ui_CalibrationPane *form;
    Internal::MeterWait *wait;
    // Counts the readings: only the last one started hands its meter on.
    int readings = 0;
    Application::IApplication *application;
    MatrixCorrectionSetup *matrixEditor;
    OverallCorrectionSetup *overallEditor;
    MatchCorrrectionSetup *matchEditor;
    SpectralMatchCorrrectionSetup *spectralMatchEditor;
    SpectralWavelengthCheck *wavelengthCheck;
};

} // namespace Sondrel
