/*
 * Turns the numbers on the wizard's colour pages into a four-colour matrix, tests whether a matrix
 * can be solved, and runs single captures with a meter. fromWizardFields reads the fields through
 * number, packs nine floats per point set and hands them to profile. It does not call isSolvable,
 * so a caller has to ask for that itself before relying on the matrix. measure gives the work to
 * the job runner, and measureHere reports a value or a reason in a Capture.
 */
#include "matrixpoints.h"

#include "matrixwizardpages.h"

#include <corvane/activities/devicejobs.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/corrections/fourcolormatrix.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>
#include <QWizard>

#include <cmath>

namespace Sondrel {

QString MatrixPoints::chromaticityText(double value)
{
    return Numbers::TypedNumber::numberText(value, 'f', 4);
}

QString MatrixPoints::luminanceText(double value)
{
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

float MatrixPoints::number(QWizard const &wizard, QString const &field)
{
    // The first colour page that has the field decides; other kinds of page are skipped. A field
    // found nowhere gives 0 as well, so the result alone does not tell an absent field from a
    // typed zero.
    for (int id : wizard.pageIds())
        if (auto const *page = qobject_cast<MatrixColorPage const *>(wizard.page(id)))
            if (QLineEdit const *edit = page->pointField(field))
                return float(Utils::TypedFieldValidator::numberOf(edit, 0.0));
    return 0.0f;
}

Spectrane::ColorProfile MatrixPoints::profile(QString const &name, float const (&v)[9])
{
    using Spectrane::Tristimulus;
    Spectrane::ColorProfile result;
    result.setName(name);
    // The array order is a contract with fromWizardFields: 0 to 5 hold x and y of red, green and
    // blue, 6 to 8 hold the white with its luminance first.
    result.setRed(Tristimulus::fromYxy(1.0, double(v[0]), double(v[1])));
    result.setGreen(Tristimulus::fromYxy(1.0, double(v[2]), double(v[3])));
    result.setBlue(Tristimulus::fromYxy(1.0, double(v[4]), double(v[5])));
    result.setWhite(Tristimulus::fromYxy(double(v[6]), double(v[7]), double(v[8])));
    return result;
}

namespace {

// The primaries (columns) span a space and the white has a non-zero share
// of each of them.
bool matrixPointsSpan(Matrix3x3 const &primaries, Vector3D const &white)
{
    // Two equal primaries make two equal columns and a determinant of 0, which is turned down here
    // before an inverse is taken. The bound also catches columns that are dependent except for
    // rounding.
    double const determinant = primaries.determinant();
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-9)
        return false;
    bool ok = false;
    Matrix3x3 const inverse = primaries.invert(&ok);
    if (!ok)
        return false;
    double const w[3] = { white.x(), white.y(), white.z() };
    double shares[3];
    double total = 0.0;
    for (unsigned r = 0; r < 3; ++r) {
        // The shares solve primaries * shares = white, one per primary. With the identity as
        // primaries and the white (1, 1, 0) they are 1, 1 and 0, and the third one fails the test
        // below.
        shares[r] = 0.0;
        for (unsigned c = 0; c < 3; ++c)
            shares[r] += inverse(r, c) * w[c];
        if (!std::isfinite(shares[r]))
            return false;
        total += std::fabs(shares[r]);
    }
    // Single-precision points on an edge leave a share of rounding size.
    for (double share : shares) {
        // The limit scales with the shares, so the unit of the white's luminance does not matter:
        // 30, 60 and 0.00005 give a limit of about 0.00009, and the last share fails. The
        // comparison includes equality so that three zero shares, with a limit of 0, fail too.
        if (std::fabs(share) <= 1e-6 * total)
            return false;
    }
    return true;
}

} // namespace

bool MatrixPoints::isSolvable(Spectrane::FourColorMatrix const &matrix)
{
    if (!matrixPointsSpan(matrix.NMatrix(), matrix.WrVector())
        || !matrixPointsSpan(matrix.MMatrix(), matrix.WmVector()))
        return false;
    if (matrix.reference().white().Y() == 0.0 || matrix.measurement().white().Y() == 0.0)
        return false;
    // Points that pass the tests above can still lead to an infinity or NaN in the computed
    // result, so its elements are checked as well.
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            if (!std::isfinite(matrix(r, c)))
                return false;
        }
    }
    return true;
}

QSharedPointer<Spectrane::FourColorMatrix>
MatrixPoints::fromWizardFields(QWizard const &wizard, QString const &name, unsigned short version)
{
    static char const *const colours[] = { "Red", "Green", "Blue" };
    auto read = [&wizard](QString const &field) { return number(wizard, field); };
    auto values = [&read](QChar prefix, float(&v)[9]) {
        for (int i = 0; i < 3; ++i) {
            // For the prefix m and i = 1 this reads mGreenCIEx into v[2] and mGreenCIEy into v[3].
            // The names must match the pages' fields exactly, because a misspelt one silently
            // reads as 0.
            v[2 * i] = read(prefix + QLatin1String(colours[i]) + QLatin1String("CIEx"));
            v[2 * i + 1] = read(prefix + QLatin1String(colours[i]) + QLatin1String("CIEy"));
        }
        v[6] = read(prefix + QLatin1String("WhiteY"));
        v[7] = read(prefix + QLatin1String("WhiteCIEx"));
        v[8] = read(prefix + QLatin1String("WhiteCIEy"));
    };
    float measured[9], reference[9];
    values(QLatin1Char('m'), measured);
    values(QLatin1Char('r'), reference);
    QSharedPointer<Spectrane::FourColorMatrix> matrix(new Spectrane::FourColorMatrix);
    matrix->setName(name);
    matrix->setVersion(version);
    matrix->setMeasurement(profile(QStringLiteral("Measurement"), measured));
    matrix->setReference(profile(QStringLiteral("Reference"), reference));
    return matrix;
}

// A null meter is let through and comes back as a Capture with taken false and an empty error, so
// `done` has to go by taken and not by the text.
void MatrixPoints::measure(Application::DeviceJobs *jobs, Colorimeter::IColorimeter *meter,
                           Meter::MeterPtr const &held, std::function<void(Capture const &)> done)
{
    // The job holds `held` until the meter has answered.
    jobs->run(
        held, [meter, held] { return measureHere(meter); },
        [done = std::move(done)](Capture const &result) { done(result); });
}

MatrixPoints::Capture MatrixPoints::measureHere(Colorimeter::IColorimeter *meter)
{
    Capture result;
    if (!meter)
        return result;
    bool const measured = meter->measure();
    if (!measured) {
        // The meter's own status text is preferred; the general sentence stands in only when that
        // text is empty.
        QString const reason = meter->lastStatus().toString();
        result.error = reason.isEmpty() ? tr("The meter could not take the measurement.") : reason;
        return result;
    }
    Meter::IReadingPtr const reading = meter->reading();
    // The cast gives null both for an absent reading and for one of another kind, so a single test
    // covers the two.
    auto const tristimulus = reading.dynamicCast<Colorimeter::ITristimulusReading>();
    if (!tristimulus) {
        result.error = tr("The meter gave no tristimulus reading.");
        return result;
    }
    result.value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    QPointF const xy = result.value.CIExy();
    if (!std::isfinite(xy.x()) || !std::isfinite(xy.y()) || !std::isfinite(result.value.Y())) {
        result.error = tr("The meter gave a reading that is not a number.");
        return result;
    }
    // Set last, so that each early return above leaves taken false.
    result.taken = true;
    return result;
}

void MatrixPoints::showError(QWidget *parent, QString const &text)
{
    // The parent may go while the box is open; the box goes with it then.
    Utils::tell(parent, QMessageBox::Critical, QStringLiteral("Error"), text);
}

} // namespace Sondrel
