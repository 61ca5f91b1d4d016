/*
 * Runs one lamp measurement on the current meter and turns the spectrum into a verdict, an icon
 * and, where wanted, the deviation in nm. Meter changes, its opened and closed signals and the
 * page being shown lead to updateMeter, which caches the colorimeter pointer and enables the page
 * only for an open one. A capture then passes from captureSpectrum through a device job to
 * showCapture and calculateCentroid. The measurement runs on the job's side and touches only the
 * held meter, while the widgets are changed by the page's own methods. The chosen lamp is shared
 * state: calculateCentroid reads it when the capture ends.
 */
#include "spectralwavelengthcheck.h"

#include "ui_spectralwavelengthcheck.h"

#include <corvane/activities/devicejobs.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <corvane/shell/iapplication.h>
#include <spectrane/spectra/emissionline.h>
#include <spectrane/spectra/spectrum.h>

#include <utils/dialogs/dialogseam.h>

#include <QComboBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace Sondrel {

namespace {

// The factory's limits for the meter utility's check: within below 0.3 nm,
// recalibrate from 0.5 nm.
Spectrane::LineTolerance const factoryTolerance { 0.3, 0.5 };

} // namespace

SpectralWavelengthCheck::SpectralWavelengthCheck(QWidget *parent)
    : QWidget(parent)
    , form(new Ui_SpectralWavelengthCheck)
{
    form->setupUi(this);
    jobs = new Application::DeviceJobs(this);
    setEnabled(false);
    form->comboBoxLamp->addItem(QStringLiteral("Mercury (Hg)"));
    form->comboBoxLamp->addItem(QStringLiteral("Helium (He)"));
    lampType = Spectrane::Mercury;
    setReferenceWavelength(Spectrane::Mercury);
    form->comboBoxLamp->setCurrentIndex(0);
    // Connected only after the box is filled and its index set, so that filling it does not call
    // lampIndexChanged. The mercury reference is therefore set by hand above.
    connect(form->comboBoxLamp, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpectralWavelengthCheck::lampIndexChanged);
    connect(form->pushButtonCapture, &QPushButton::clicked, this,
            &SpectralWavelengthCheck::captureSpectrum);
    resetResult();
}

SpectralWavelengthCheck::~SpectralWavelengthCheck()
{
    // A capture's end no longer reaches the page: its closing lock goes
    // now.
    if (jobs->isRunning() && application)
        application->setAllowClosing(true);
    // Frees only the struct of pointers; the widgets it points to are children of this page and go
    // with it.
    delete form;
}

void SpectralWavelengthCheck::setReferenceWavelength(LampType lamp)
{
    lampType = lamp;
    form->labelCentroidDescription->setText(
        QStringLiteral("Calculating the centroid at reference value %1 nm")
            .arg(QString::number(referenceWavelength(lamp), 'f', 2)));
    // A verdict on display was reached for the previous lamp, so it must not stay beside the new
    // reference value.
    resetResult();
}

double SpectralWavelengthCheck::referenceWavelength(LampType lamp) const
{
    return Spectrane::referenceLine(lamp);
}

void SpectralWavelengthCheck::lampIndexChanged(int index)
{
    // Relies on the order in which the constructor adds the lamps: index 1 is helium, and any
    // other index, even -1 for no selection, falls back to mercury.
    setReferenceWavelength(index == 1 ? Spectrane::Helium : Spectrane::Mercury);
}

// Empties the texts and the icon but leaves the visibility of the details label alone;
// calculateCentroid decides that.
void SpectralWavelengthCheck::resetResult()
{
    form->labelResult->setText(QString());
    form->labelIcon->clear();
    form->labelDetails->setText(QString());
}

// With hasMeter false, meter() is expected to still give the departing meter, because the signals
// are disconnected through it.
void SpectralWavelengthCheck::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!held)
        return;
    if (hasMeter) {
        connect(held.data(), &Meter::IMeter::opened, this, &SpectralWavelengthCheck::meterModified);
        connect(held.data(), &Meter::IMeter::closed, this, &SpectralWavelengthCheck::meterModified);
        // A hidden page skips the update and catches up in showEvent.
        if (isVisible())
            updateMeter();
    } else {
        disconnect(held.data(), nullptr, this, nullptr);
        // The meter is on its way out: nothing may reach it any more.
        colorimeter = nullptr;
        setEnabled(false);
    }
}

void SpectralWavelengthCheck::meterModified()
{
    if (isVisible())
        updateMeter();
}

void SpectralWavelengthCheck::updateMeter()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    // The cast gives null both for no meter and for a meter that is no colorimeter; either way the
    // page is disabled below. The pointer does not own the meter.
    colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    setEnabled(colorimeter && colorimeter->isOpen());
}

void SpectralWavelengthCheck::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeter();
}

void SpectralWavelengthCheck::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void SpectralWavelengthCheck::captureSpectrum()
{
    // The meter is held for the length of the capture, made off the
    // window's thread: it stays alive even when the page lets it go, or is
    // itself destroyed, meanwhile.
    QSharedPointer<Meter::IMeter> const held = meter();
    // The cached pointer must still be the page's present meter, otherwise a capture could start
    // on one that updateMeter has not looked at.
    if (!colorimeter || held.data() != colorimeter)
        return;
    bool const showDeviation = held->provider().contains(QStringLiteral("Photo Research"));
    QPointer<Application::IApplication> const lock(application);
    // Keeps a second capture from being started by the button until this one has ended.
    form->pushButtonCapture->setEnabled(false);
    if (lock)
        lock->setAllowClosing(false);
    resetResult();
    jobs->run(
        held,
        [held] {
            bool const measured = held->measure();
            // Braces are evaluated from left to right, so the status is asked for last, after the
            // reading. A failed measurement yields a null reading and leaves the status to explain
            // it.
            return Captured { measured, measured ? held->reading() : Meter::IReadingPtr(),
                              held->lastStatus() };
        },
        [this, lock, held, showDeviation](Captured const &captured) {
            // Closing is allowed and the button enabled before showCapture, which may put up a
            // message box or return early.
            if (lock)
                lock->setAllowClosing(true);
            form->pushButtonCapture->setEnabled(true);
            showCapture(held, captured, showDeviation);
        });
}

void SpectralWavelengthCheck::showCapture(QSharedPointer<Meter::IMeter> const &held,
                                          Captured const &captured, bool showDeviation)
{
    bool const measured = captured.measured;
    Meter::IReadingPtr const &reading = captured.reading;
    Meter::MeterStatus const &status = captured.status;
    // A page that was handed another meter (or none) meanwhile shows
    // nothing of the old one's capture.
    if (meter() != held)
        return;
    if (!measured) {
        // A failure whose status is not an error ends silently, with the result left blank by
        // captureSpectrum.
        if (status.type() == Meter::MeterStatus::Error) {
            Utils::tell(this, QMessageBox::Critical, QStringLiteral("Error"), status.toString());
        }
        return;
    }
    // A null or non-spectral reading casts to null, and the page then stays blank.
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading const *>(reading.data());
    if (spectral)
        calculateCentroid(spectral->spectrum(), showDeviation);
}

void SpectralWavelengthCheck::calculateCentroid(QSharedPointer<Spectrane::Spectrum> spectrum,
                                                bool showDeviation)
{
    resetResult();
    // Hidden first, so that the early returns below leave no details on show.
    form->labelDetails->setVisible(false);
    if (!spectrum || !spectrum->isValid())
        return;
    QVector<double> const amplitudes = spectrum->data();
    Spectrane::EmissionLine const line
        = Spectrane::checkEmissionLine(spectrum->start(), spectrum->delta(), spectrum->length(),
                                       amplitudes, referenceWavelength(lampType), factoryTolerance);
    if (line.verdict == Spectrane::LineVerdict::NoResult)
        return;

    form->labelDetails->setVisible(showDeviation && line.centroidFound);
    // Two decimals are kept: a deviation of 0.456 is shown as 0.46 nm. The text is set even when
    // the label stays hidden.
    form->labelDetails->setText(
        line.centroidFound
            ? QStringLiteral("Wavelength deviation is %1 nm.").arg(line.deviation, 0, 'f', 2)
            : QString());

    QString icon;
    QString text;
    switch (line.verdict) {
    case Spectrane::LineVerdict::Within:
        icon = QStringLiteral(":/colorimeter/icons/images/thumbs_up.png");
        text = tr("Wavelength accuracy is within factory specifications.");
        break;
    case Spectrane::LineVerdict::Outside:
        icon = QStringLiteral(":/colorimeter/icons/images/warning.png");
        text = tr("Wavelength accuracy does not meet factory specifications.");
        break;
    case Spectrane::LineVerdict::Recalibrate:
        icon = QStringLiteral(":/colorimeter/icons/images/thumbs_down.png");
        text = tr("Reduced wavelength accuracy, unit should be recalibrated.");
        break;
    // NoResult has already returned above, so this takes the verdicts left over, where the line
    // itself was not good enough to judge.
    default:
        icon = QStringLiteral(":/colorimeter/icons/images/warning.png");
        text = tr("Peak does not meet peak/valley ratio requirements.");
        break;
    }
    form->labelIcon->setPixmap(QPixmap(icon));
    form->labelResult->setText(text);
}

} // namespace Sondrel
