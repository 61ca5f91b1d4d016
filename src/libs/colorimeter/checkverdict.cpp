/*
 * Turns finished check steps into a verdict with a pass flag, a headline and, where needed, a
 * reason. The steps are only read, so capturing must be done before these functions are called. A
 * failed capture is reported ahead of any judgement of measured values. The wavelength check goes
 * band by band and grades the largest error found.
 */
#include "checkverdict.h"

#include "calibrationsteps.h"
#include "wavelengthcorrectionband.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace Colorimeter {

namespace {

// The context string is part of the lookup key, so changing it orphans existing translations.
// Placeholders such as %1 are filled in afterwards and must survive translation.
QString verdictText(char const *text)
{
    return QCoreApplication::translate("Colorimeter::CheckVerdict", text);
}

// Why a capture gave nothing to judge: its failure, as the capture told it.
QString captureReason(Meter::ICalibrationStep const &step)
{
    QString const failure = step.captureFailure();
    return failure.isEmpty() ? verdictText("No valid reading was captured.") : failure;
}

QString bandList(QStringList const &wavelengths)
{
    return wavelengths.join(QStringLiteral(", "));
}

} // namespace

QString verdictLine(CheckVerdict const &verdict)
{
    return QStringLiteral(" *** %1 *** ").arg(verdict.text);
}

CheckVerdict offsetVerdict(OffsetCalibrationStep const &step)
{
    CheckVerdict verdict;
    verdict.passed = step.isCaptureValid();
    verdict.text
        = verdict.passed ? verdictText("Offset test PASSED.") : verdictText("Offset test FAILED.");
    if (!verdict.passed)
        verdict.reason = captureReason(step);
    return verdict;
}

CheckVerdict responsivityVerdict(ResponsivityCalibrationStep const &step)
{
    CheckVerdict verdict;
    bool const captured = step.isCaptureValid();
    // The short circuit keeps testResponsivity() from judging a step that has no valid capture.
    verdict.passed = captured && step.testResponsivity();
    verdict.text = verdict.passed ? verdictText("Responsivity test PASSED.")
                                  : verdictText("Responsivity test FAILED.");
    if (!captured)
        verdict.reason = captureReason(step);
    else if (!verdict.passed)
        verdict.reason
            = verdictText("The responsivity is below %1 counts.").arg(step.minimumResponsivity());
    return verdict;
}

CheckVerdict
wavelengthVerificationVerdict(WavelengthCalibrationStep const &step,
                              QList<QSharedPointer<WavelengthCorrectionBand>> const &bands)
{
    // Only the Within case below sets passed, so the other exits rely on it starting out false.
    CheckVerdict verdict;
    verdict.text = verdictText("Wavelength verification FAILED.");
    QStringList missing, unplaced;
    double largest = 0.0;
    bool captured = false;
    for (int i = 0; i < bands.size(); ++i) {
        QSharedPointer<WavelengthCorrectionBand> const &band = bands.at(i);
        // One reading in any band is enough to count as captured. An empty band list leaves this
        // false and so fails.
        captured = captured || step.bandReading(i);
        QString const wavelength = QString::number(band->peakWavelength(), 'f', 2);
        if (!step.isBandReadingValid(i))
            missing << wavelength;
        else if (step.calculatedCentroid(band) == 0.0)
            unplaced << wavelength;
        else
            largest = std::fmax(largest, std::fabs(step.wavelengthDifference(band)));
    }
    // Comes first because without a capture every band would be listed as missing, hiding the real
    // cause.
    if (!step.captureFailure().isEmpty() || !captured) {
        verdict.reason = captureReason(step);
        return verdict;
    }
    // Missing lines outrank unplaced ones: if both occur, only the missing are named.
    if (!missing.isEmpty()) {
        verdict.reason
            = verdictText("Not measured: no spectral line at %1 nm.").arg(bandList(missing));
        return verdict;
    }
    if (!unplaced.isEmpty()) {
        verdict.reason = verdictText("The meter's wavelength map places no line at %1 nm.")
                             .arg(bandList(unplaced));
        return verdict;
    }
    // Only the worst band counts: differences of -0.3 and 0.2 are graded as 0.3.
    switch (Spectrane::lineVerdict(largest, factoryWavelengthTolerance)) {
    case Spectrane::LineVerdict::Within:
        verdict.passed = true;
        verdict.text = verdictText("Wavelength verification PASSED.");
        verdict.reason = verdictText("Wavelength accuracy is within factory specifications.");
        break;
    case Spectrane::LineVerdict::Outside:
        verdict.reason = verdictText("Wavelength accuracy does not meet factory specifications.");
        break;
    // Neither within nor outside tolerance: still not a pass, but the advice is to recalibrate.
    default:
        verdict.reason = verdictText("Reduced wavelength accuracy, unit should be recalibrated.");
        break;
    }
    return verdict;
}

} // namespace Colorimeter
