#include "calibrationpane.h"

#include "ui_calibrationpane.h"

#include "matchcorrectionsetup.h"
#include "matrixcorrectionsetup.h"
#include "overallcorrectionsetup.h"
#include "spectralmatchcorrectionsetup.h"
#include "spectralwavelengthcheck.h"

#include "../internal/meterwait.h"

#include <colorimeter/icolorimeter.h>

#include <QIcon>
#include <QTabWidget>

namespace Sondrel {

namespace {

// Reads from the meter what the pages of its type show and the driver
// reads only when first asked: run off the window's thread before the
// pages get the meter.
void readShownCorrections(Colorimeter::IColorimeter &meter)
{
    short const type = meter.meterType();
    if (type < 100 || type > 102)
        return;
    meter.overallFactor();
    short const accessories = meter.accessoryCount();
    for (short accessory = 0; accessory < accessories; ++accessory) {
        meter.currentMatchCorrection(accessory);
        if (type == 102) {
            meter.spectralMatchCorrections(accessory);
            continue;
        }
        meter.matchCorrections(accessory);
        if (type == 101)
            meter.matrixCorrections(accessory);
    }
}

} // namespace

CalibrationPane::CalibrationPane(Application::IApplication *app, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_CalibrationPane)
    , application(app)
{
    form->setupUi(this);
    wait = new Internal::MeterWait(this);
    overallEditor = form->overallEditor;
    matrixEditor = form->matrixEditor;
    matrixEditor->setApplication(application);
    matchEditor = form->matchEditor;
    matchEditor->setApplication(application);
    spectralMatchEditor = form->spectralMatchEditor;
    wavelengthCheck = form->wavelengthCheck;
    wavelengthCheck->setApplication(application);
}

CalibrationPane::~CalibrationPane()
{
    delete form;
}

void CalibrationPane::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!hasMeter) {
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        // The pages let go of the meter with the pane: after this call the
        // mix-in drops it, and a cleared pane would otherwise leave every
        // page working on it. A replacing meter is handed on right after.
        ++readings;
        handOn({});
        return;
    }
    connect(held.data(), &Meter::IMeter::opened, this, &CalibrationPane::updateMeter);
    connect(held.data(), &Meter::IMeter::closed, this, &CalibrationPane::updateMeter);
    QTabWidget *tabs = form->tabWidget;
    while (tabs->count() > 0)
        tabs->removeTab(0);
    if (auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data())) {
        switch (colorimeter->meterType()) {
        case 100:
            tabs->insertTab(0, form->tabMatchCalibration, QIcon(), tr("Match"));
            tabs->setCurrentWidget(form->tabMatchCalibration);
            break;
        case 101:
            tabs->insertTab(0, form->tabMatchCalibration, QIcon(), tr("Match"));
            tabs->insertTab(1, form->tabMatrixCalibration, QIcon(), tr("Four Color Matrix"));
            tabs->setCurrentWidget(form->tabMatrixCalibration);
            break;
        case 102:
            tabs->insertTab(0, form->tabSpectralMatchCalibration, QIcon(), tr("Spectral Match"));
            tabs->insertTab(1, form->tabWavelengthCheck, QIcon(), tr("Wavelength Check"));
            tabs->setCurrentIndex(0);
            break;
        default:
            break;
        }
        // The overall factor is every maker's colorimeter's: last tab.
        short const type = colorimeter->meterType();
        if (type >= 100 && type <= 102)
            tabs->addTab(form->tabOverallCalibration, QIcon(), tr("Overall"));
    }
    updateMeter();
}

void CalibrationPane::updateMeter()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    int const reading = ++readings;
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    if (!colorimeter || !held->isOpen()) {
        handOn(held);
        return;
    }
    // The pages wait without a meter while its corrections are read.
    handOn({});
    wait->run(
        held,
        [held] { readShownCorrections(*qobject_cast<Colorimeter::IColorimeter *>(held.data())); },
        [this, reading, held] {
            if (reading == readings && meter() == held)
                handOn(held);
        });
}

void CalibrationPane::handOn(QSharedPointer<Meter::IMeter> const &held)
{
    overallEditor->setMeter(held);
    matrixEditor->setMeter(held);
    matchEditor->setMeter(held);
    spectralMatchEditor->setMeter(held);
    wavelengthCheck->setMeter(held);
}

} // namespace Sondrel
