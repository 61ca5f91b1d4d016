/*
 * Shows the figures of one measurement's spectrum over a chosen range: its extent and step, peak
 * wavelength, radiometric type and units, and the centroid near a reference wavelength. A new
 * measurement, a new range or a change notice for the measurement shown leads to
 * updateMeasurement, which fills the labels, fits the reference box to the spectrum and ends in
 * updateCentroid. The two centroid inputs run only that last step. The spectrum is not kept
 * between steps but obtained again through spectrumOver.
 */
#include "spectralresults.h"

#include "spectraldataproxymodel.h"

#include "ui_spectralresults.h"

#include <utils/fields/typedfield.h>

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchanges.h>
#include <numbers/typednumber.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

// An automatic range gives the reading's own spectrum, or null when the reading is not a spectral
// one. A fixed range asks the measurement for a spectrum resampled at the given start, end and
// step. Callers must expect null.
QSharedPointer<Spectrane::Spectrum> spectrumOver(Application::Measurement *measurement,
                                                 Spectrane::SpectralRange const &range)
{
    if (!measurement)
        return {};
    if (range.autoRange()) {
        Meter::IReadingPtr const reading = measurement->reading();
        auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    }
    // Linear is the default, so a method other than 1 or 2 also ends up here.
    Application::Measurement::InterpolationMethod routine = &Spectrane::Interpolation::linear;
    if (range.interpolationMethod() == 1)
        routine = &Spectrane::Interpolation::lagrange3;
    else if (range.interpolationMethod() == 2)
        routine = &Spectrane::Interpolation::lagrange5;
    return measurement->spectrum(range.start(), range.end(), range.delta(), routine);
}

QString const notAvailable = QStringLiteral("NA");

// Wavelengths read as nanometres in fixed notation, to a hundredth, with
// the decimal mark a user types.
QString wavelengthText(double wavelength)
{
    return Numbers::TypedNumber::numberText(wavelength, 'f', 2);
}

} // namespace

namespace Internal {

// Returns an invalid QVariant when there is no measurement of the expected class, no spectrum or
// no peak, which the panel turns into its placeholder. The peak comes back as a sample index and
// is converted with start and step: index 95 in a spectrum from 360 nm in steps of 2 nm is 360 + 2
// * 95 = 550 nm. The last two parameters are ignored.
QVariant peakWavelength(Application::IMeasurementPtr measurement,
                        Spectrane::SpectralRange const &range, bool asText, double, QString)
{
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    QSharedPointer<Spectrane::Spectrum> const s = spectrumOver(plain, range);
    if (!s)
        return QVariant();
    // Stays negative unless peak() finds a sample, which is how a missing peak is told from one at
    // index 0.
    int index = -1;
    s->peak(index);
    if (index < 0)
        return QVariant();
    double const wavelength = s->start() + s->delta() * index;
    return asText ? QVariant(wavelengthText(wavelength)) : QVariant(wavelength);
}

} // namespace Internal

SpectralResults::SpectralResults(QWidget *parent)
    : Utils::ToolBarWidget(parent, QStringLiteral("SPECTRAL RESULTS"), 24, false)
    , ui(new ::Ui::SpectralResults)
{
    auto *form = new QWidget(this);
    ui->setupUi(form);
    // A name already set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Pexaro__SpectralResults"));
    for (QWidget *widget : std::initializer_list<QWidget *> {
             ui->labelCentroid, ui->doubleSpinBoxCentroid, ui->labelWindow, ui->spinBoxWindow,
             ui->labelCentroidResult, ui->labelCentroidResultValue, ui->labelCentroidResultUnits,
             ui->labelPeak, ui->labelPeakValue, ui->labelPeakUnits, ui->labelName,
             ui->labelNameValue, ui->labelUnits, ui->labelUnitsValue, ui->labelSpectralRange,
             ui->labelSpectralRangeValue }) {
        QFont font = widget->font();
        font.setPointSize(10);
        widget->setFont(font);
    }
    // The range ("360 to 1100 nm. every 2 nm.") and the name wrap: the
    // panel beside the chart then leaves the chart its room in a narrow
    // window (800 x 600 with the sidebar) instead of squeezing it.
    ui->labelSpectralRangeValue->setWordWrap(true);
    ui->labelNameValue->setWordWrap(true);
    // The window counts samples to each side of the reference, so 4 spans from four below to four
    // above. It is set before the connections below, so it triggers no calculation.
    ui->spinBoxWindow->setRange(1, 10);
    ui->spinBoxWindow->setSingleStep(1);
    ui->spinBoxWindow->setValue(4);
    clearResults();
    connect(ui->spinBoxWindow, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SpectralResults::onCentroidWindowChanged);
    connect(ui->doubleSpinBoxCentroid, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &SpectralResults::onPeakWavelengthChanged);
    // The measurement shown may be renamed while it stays the chart's
    // current one: the panel shows its name as it is now.
    connect(Application::MeasurementChanges::instance(), &Application::MeasurementChanges::changed,
            this, [this](Application::IMeasurement *changed) {
                // Only the addresses are compared. The whole panel is refreshed, not just the
                // name, since setMeasurement ignores a measurement that is already shown.
                if (m_measurement && changed == m_measurement.data())
                    updateMeasurement();
            });

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    setWidgetLayout(layout);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

SpectralResults::~SpectralResults()
{
    delete ui;
}

bool SpectralResults::isCentroidVisible() const
{
    // isHidden tells whether the group itself was hidden; isVisible would also be false while the
    // panel as a whole is not on screen.
    return !ui->groupBoxCentroid->isHidden();
}

void SpectralResults::setCentroidVisible(bool visible)
{
    ui->groupBoxCentroid->setVisible(visible);
}

double SpectralResults::referencePeak() const
{
    return ui->doubleSpinBoxCentroid->value();
}

// The box clamps the value to its limits, which follow the last valid spectrum: with 360 to 1100
// nm, 1200 becomes 1100. A value that differs from the present one recalculates the centroid
// through the box's signal.
void SpectralResults::setReferencePeak(double wavelength)
{
    ui->doubleSpinBoxCentroid->setValue(wavelength);
}

QSharedPointer<Spectrane::Spectrum>
SpectralResults::spectrum(QSharedPointer<Application::Measurement> measurement) const
{
    return spectrumOver(measurement.data(), m_range);
}

void SpectralResults::setSpectralRange(Spectrane::SpectralRange const &range)
{
    if (!(range != m_range))
        return;
    m_range = range;
    updateMeasurement();
}

void SpectralResults::setMeasurement(QSharedPointer<Application::Measurement> measurement)
{
    // The same pointer is no news here; changes inside the measurement arrive through
    // MeasurementChanges. Null is accepted and clears the panel.
    if (measurement == m_measurement)
        return;
    m_measurement = measurement;
    updateMeasurement();
}

// The reference and window keep their values, only disabled, and serve again for the next valid
// spectrum.
void SpectralResults::clearResults()
{
    for (QLabel *label : { ui->labelNameValue, ui->labelSpectralRangeValue, ui->labelPeakValue,
                           ui->labelUnitsValue, ui->labelCentroidResultValue })
        label->setText(notAvailable);
    ui->labelUnits->setText(QStringLiteral("Units:"));
    ui->doubleSpinBoxCentroid->setEnabled(false);
    ui->spinBoxWindow->setEnabled(false);
}

void SpectralResults::updateMeasurement()
{
    if (!m_measurement) {
        clearResults();
        return;
    }
    ui->labelNameValue->setText(m_measurement->name());
    QSharedPointer<Spectrane::Spectrum> const s = spectrum(m_measurement);
    // Without a usable spectrum the name stays, unlike in clearResults, so the user still sees
    // which measurement is meant.
    if (!s || !s->isValid()) {
        for (QLabel *label : { ui->labelCentroidResultValue, ui->labelSpectralRangeValue,
                               ui->labelPeakValue, ui->labelUnitsValue })
            label->setText(notAvailable);
        ui->labelUnits->setText(QStringLiteral("Units:"));
        ui->doubleSpinBoxCentroid->setEnabled(false);
        ui->spinBoxWindow->setEnabled(false);
        return;
    }
    QString const range = m_range.autoRange()
        ? QStringLiteral("%1 to %2 nm. every %3 nm.")
        : QStringLiteral("%1 to %2 nm. every %3 nm.<br/><i>[Interpolated]</i>");
    // The figures come from the spectrum obtained, not from m_range, whose start and end need not
    // apply in automatic mode.
    ui->labelSpectralRangeValue->setText(
        range.arg(Numbers::TypedNumber::numberText(s->start(), 'g', 6))
            .arg(Numbers::TypedNumber::numberText(s->end(), 'g', 6))
            .arg(Numbers::TypedNumber::numberText(s->delta(), 'g', 6)));
    {
        // Setting the limits may move the reference; the centroid follows below.
        QSignalBlocker const blocker(ui->doubleSpinBoxCentroid);
        // A reference outside the new limits moves to the nearest one and stays there: 380 becomes
        // 400 for a spectrum starting at 400 nm.
        ui->doubleSpinBoxCentroid->setRange(s->start(), s->end());
        ui->doubleSpinBoxCentroid->setSingleStep(s->delta());
    }
    ui->doubleSpinBoxCentroid->setEnabled(true);
    ui->spinBoxWindow->setEnabled(true);

    QVariant const peak = Internal::peakWavelength(m_measurement, m_range, true, 1.0, QString());
    ui->labelPeakValue->setText(peak.isValid() ? peak.toString() : notAvailable);
    QVariant const type
        = Internal::SpectralFormatter::radiometricType(m_measurement, true, 1.0, QString());
    ui->labelUnits->setText(type.isValid() ? QStringLiteral("%1:").arg(type.toString())
                                           : QStringLiteral("Units:"));
    QVariant const units
        = Internal::SpectralFormatter::radiometricUnits(m_measurement, true, 1.0, QString());
    ui->labelUnitsValue->setText(units.isValid() ? units.toString() : notAvailable);
    // Comes last because it reads the reference that the new limits may have moved.
    updateCentroid();
}

void SpectralResults::updateCentroid()
{
    // The inputs can change with no measurement set, for instance through setReferencePeak.
    if (!m_measurement)
        return;
    QSharedPointer<Spectrane::Spectrum> const s = spectrum(m_measurement);
    if (!s || !s->isValid()) {
        ui->labelCentroidResultValue->setText(notAvailable);
        return;
    }
    int const window = ui->spinBoxWindow->value();
    double const reference = ui->doubleSpinBoxCentroid->value();
    int const n = s->length();
    int i = 0;
    double wavelength = s->start();
    // Finds the last sample at or below the reference. From 360 nm in steps of 2 nm, a reference
    // of 555 stops at i = 97, which is 554 nm, as 556 would pass it; a window of 4 then covers
    // samples 93 to 101. The bound on i ends the loop whatever the step is.
    while (i < n && wavelength + s->delta() <= reference) {
        wavelength += s->delta();
        ++i;
    }
    double const position = Spectrane::Spectrum::centroid(s->data(), i - window, i + window, 4);
    // The position is a sample index that may be fractional: 97.3 gives 360 + 97.3 * 2 = 554.6 nm.
    ui->labelCentroidResultValue->setText(wavelengthText(s->start() + position * s->delta()));
}

void SpectralResults::onCentroidWindowChanged(int)
{
    updateCentroid();
}

// Reacts to the centroid's reference box; the peak label is not touched.
void SpectralResults::onPeakWavelengthChanged(double)
{
    updateCentroid();
}

} // namespace PEXARO_VIEWS_NAMESPACE
