/*
 * Converts between element index, position along the detector and wavelength for a grating and a
 * linear detector, and builds the per-element tables from that. The setters derive nothing beyond
 * the half pixel width: gratt_600 computes the sine, angle and alignment position that the
 * conversions read, so it has to run after the last setter and before them. It also fills both
 * wavelength maps. updateCenterWavelengths then replaces only the working map with calibrated
 * values, and calculate_vmap takes its map as an argument and writes start pixels and weights.
 */
#include "grating.h"

#include <QString>

#include <cmath>

namespace Spectrane {

class GratingPrivate
{
public:
    double gratingDistance = 0.0;
    double angleNormalToDetector = 0.0;
    double angleToZeroOrderReflection = 0.0;
    double gratingConstant = 0.0;
    double nominalStartWavelength = 0.0;
    double nominalEndWavelength = 0.0;
    double pixelWidth = 0.0;
    double alignmentWavelength = 0.0;
    double alignmentWavelengthCenterPixelIndex = 0.0;
    double pixelCount = 0.0;
    double nominalWavelengthDelta = 0.0;
    short alignmentWavelengthCenterPixelShift = 0;
    short sensorElements = 0;
    int gratingConfiguration = Grating::Standard;
    short leftMargin = 1;
    short rightMargin = 2;
    QVector<float> centerWavelengths;
    QVector<float> calculatedCenterWavelengths;
    QVector<short> startPixels;
    QVector<float> virtualCoefficients;
    short calculatedLowerPixel = 0;
    // First element above the nominal end, or the element count when none is, so it can be one
    // past the last index.
    short calculatedUpperPixel = 0;
    // Derived by gratt_600 (the half pixel width also by setPixelWidth).
    double sin0 = 0.0;
    double angleRadians = 0.0;
    double alignmentPosition = 0.0;
    double halfPixelWidth = 0.0;

    // Groove distance in nm from a constant in lines per mm: 600 gives 1e6 / 600 = 1666.67. The
    // default constant 0 makes it infinite.
    double grooveSpacing() const { return 1e6 / gratingConstant; }
    double middle() const { return (nominalStartWavelength + nominalEndWavelength) / 2.0; }
};

namespace {

double const degrees = M_PI / 180.0;

// First index i >= 1 whose wavelength exceeds the limit; the count when none.
int firstAbove(QVector<float> const &w, double limit)
{
    for (int i = 1; i < w.size(); ++i) {
        if (w.at(i) > limit)
            return i;
    }
    return w.size();
}

} // namespace

Grating::Grating()
    : d(new GratingPrivate)
{ }

Grating::Grating(Grating const &other)
    : d(new GratingPrivate(*other.d))
{ }

Grating &Grating::operator=(Grating const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

Grating::~Grating()
{
    delete d;
}

// Clears the derived values and maps too, so the setters and gratt_600 must run again before a
// conversion.
void Grating::initialize()
{
    *d = GratingPrivate();
}

bool Grating::isEmpty() const
{
    return false;
}

bool Grating::isValid() const
{
    return true;
}

void Grating::setGratingDistance(double v)
{
    d->gratingDistance = v;
}
double Grating::gratingDistance() const
{
    return d->gratingDistance;
}
void Grating::setAngleNormalToDetector(double v)
{
    d->angleNormalToDetector = v;
}
double Grating::angleNormalToDetector() const
{
    return d->angleNormalToDetector;
}
void Grating::setAngleToZeroOrderReflection(double v)
{
    d->angleToZeroOrderReflection = v;
}
double Grating::angleToZeroOrderReflection() const
{
    return d->angleToZeroOrderReflection;
}
void Grating::setGratingConstant(double v)
{
    d->gratingConstant = v;
}
double Grating::gratingConstant() const
{
    return d->gratingConstant;
}
void Grating::setNominalStartWavelength(double v)
{
    d->nominalStartWavelength = v;
}
double Grating::nominalStartWavelength() const
{
    return d->nominalStartWavelength;
}
void Grating::setNominalEndWavelength(double v)
{
    d->nominalEndWavelength = v;
}
double Grating::nominalEndWavelength() const
{
    return d->nominalEndWavelength;
}

void Grating::setPixelWidth(double v)
{
    d->pixelWidth = v;
    d->halfPixelWidth = v / 2.0;
}

double Grating::pixelWidth() const
{
    return d->pixelWidth;
}
void Grating::setAlignmentWavelength(double v)
{
    d->alignmentWavelength = v;
}
double Grating::alignmentWavelength() const
{
    return d->alignmentWavelength;
}
void Grating::setAlignmentWavelengthCenterPixelIndex(double v)
{
    d->alignmentWavelengthCenterPixelIndex = v;
}
double Grating::alignmentWavelengthCenterPixelIndex() const
{
    return d->alignmentWavelengthCenterPixelIndex;
}
void Grating::setAlignmentWavelengthCenterPixelShift(short v)
{
    d->alignmentWavelengthCenterPixelShift = v;
}
short Grating::alignmentWavelengthCenterPixelShift() const
{
    return d->alignmentWavelengthCenterPixelShift;
}
void Grating::setSensorElements(short v)
{
    d->sensorElements = v;
}
short Grating::sensorElements() const
{
    return d->sensorElements;
}
void Grating::setPixelCount(int v)
{
    d->pixelCount = v;
}
double Grating::pixelCount() const
{
    return d->pixelCount;
}
void Grating::setNominalWavelengthDelta(double v)
{
    d->nominalWavelengthDelta = v;
}
double Grating::nominalWavelengthDelta() const
{
    return d->nominalWavelengthDelta;
}
void Grating::setGratingConfiguration(GratingConfiguration v)
{
    d->gratingConfiguration = v;
}
Grating::GratingConfiguration Grating::gratingConfiguration() const
{
    return GratingConfiguration(d->gratingConfiguration);
}
void Grating::setLeftMargin(short v)
{
    d->leftMargin = v;
}
short Grating::leftMargin() const
{
    return d->leftMargin;
}
void Grating::setRightMargin(short v)
{
    d->rightMargin = v;
}
short Grating::rightMargin() const
{
    return d->rightMargin;
}

QVector<float> Grating::centerWavelengths() const
{
    return d->centerWavelengths;
}
QVector<float> Grating::calculatedCenterWavelengths() const
{
    return d->calculatedCenterWavelengths;
}
QVector<float> Grating::virtualCoefficients() const
{
    return d->virtualCoefficients;
}
QVector<short> Grating::startPixels() const
{
    return d->startPixels;
}
short Grating::calculatedLowerPixel() const
{
    return d->calculatedLowerPixel;
}
short Grating::calculatedUpperPixel() const
{
    return d->calculatedUpperPixel;
}

double Grating::theoreticalCenterWavelength() const
{
    return d->nominalStartWavelength + (d->nominalEndWavelength - d->nominalStartWavelength) / 2.0;
}

double Grating::s_to_w(double s) const
{
    double const a = std::atan(s / d->gratingDistance);
    switch (d->gratingConfiguration) {
    case Centered:
        // Position 0 is the middle of the nominal range here and no angle setting enters, so this
        // case needs no derived value.
        return std::sin(a) * d->grooveSpacing() + d->middle();
    case Reversed:
        // Mirror image of the standard case: wavelength falls as s grows, which p_to_s balances by
        // counting elements the other way.
        return (std::sin(d->angleNormalToDetector * degrees - a) - d->sin0) * d->grooveSpacing();
    default:
        return (std::sin(a - d->angleRadians) - d->sin0) * d->grooveSpacing();
    }
}

// Solves each case of s_to_w for s. A wavelength that takes the asin argument outside -1 to 1
// gives NaN.
double Grating::w_to_s(double w) const
{
    double x;
    switch (d->gratingConfiguration) {
    case Centered:
        x = std::asin((w - d->middle()) / d->grooveSpacing());
        break;
    case Reversed:
        x = d->angleRadians - std::asin(w / d->grooveSpacing() + d->sin0);
        break;
    default:
        // With 600 lines per mm, a zero-order angle of 0 and 500 nm, asin(0.3) is about 17.46
        // degrees; the detector angle is added to that.
        x = std::asin(w / d->grooveSpacing() + d->sin0) + d->angleRadians;
        break;
    }
    return d->gratingDistance * std::tan(x);
}

// The centre index may be fractional and sits at the alignment position. With index 100, width
// 0.025 and the standard layout, element 104 lies 4 * 0.025 = 0.1 beyond it.
double Grating::p_to_s(int p) const
{
    double const c = d->alignmentWavelengthCenterPixelIndex;
    if (d->gratingConfiguration == Reversed)
        return (c - p) * d->pixelWidth + d->alignmentPosition;
    return (p - c) * d->pixelWidth + d->alignmentPosition;
}

double Grating::theory_wl(int p) const
{
    return s_to_w(p_to_s(p));
}

double Grating::dispersion(double s) const
{
    return s_to_w(s + d->halfPixelWidth) - s_to_w(s - d->halfPixelWidth);
}

double Grating::dsp_angle(double s) const
{
    return (std::atan(s / d->gratingDistance) - d->angleRadians) * 180.0 / M_PI;
}

// Wavelength halfway between the range ends as positions on the detector, which in the angled
// layouts generally differs from the mean that theoreticalCenterWavelength returns.
double Grating::center_array() const
{
    double const a = w_to_s(d->nominalStartWavelength);
    double const b = w_to_s(d->nominalEndWavelength);
    return s_to_w((a + b) / 2.0);
}

int Grating::gratt_600(QString &warning)
{
    warning.clear();
    // w_to_s reads the sine and the angle, and p_to_s reads the alignment position, so each must
    // be set before the call that needs it.
    d->sin0 = std::sin(d->angleToZeroOrderReflection * degrees);
    d->angleRadians = d->angleNormalToDetector * degrees;
    d->alignmentPosition = 0.0;
    d->alignmentPosition = w_to_s(d->alignmentWavelength);
    d->halfPixelWidth = d->pixelWidth / 2.0;

    int const n = qMax<int>(d->sensorElements, 0);
    QVector<float> centers(n);
    for (int i = 0; i < n; ++i)
        centers[i] = float(s_to_w(p_to_s(quint16(i))));
    d->centerWavelengths = centers;
    // The working map is the one just checked, also when the check fails:
    // what reports the failure reads the pixel that failed it, never the
    // map of an earlier geometry.
    d->calculatedCenterWavelengths = centers;
    d->calculatedLowerPixel = short(firstAbove(centers, d->nominalStartWavelength) - 1);

    int const left = d->leftMargin;
    // A left margin outside the array skips this check. On failure both maps are already new,
    // while the upper pixel keeps its earlier value.
    if (left >= 0 && left < n && centers.at(left) > d->nominalStartWavelength) {
        warning = QStringLiteral("First usable pixel (at %1nm) above low end of range(%2nm)")
                      .arg(centers.at(left), 0, 'f', 1)
                      .arg(d->nominalStartWavelength, 0, 'f', 0);
        return -2;
    }
    // With 256 elements and the default margin 2 this is element 254; a margin of 0 points past
    // the array and skips the check.
    int const right = n - d->rightMargin;
    if (right >= 0 && right < n && centers.at(right) < d->nominalEndWavelength) {
        warning = QStringLiteral("Last usable pixel (at %1nm) below high end of range(%2nm)")
                      .arg(centers.at(right), 0, 'f', 1)
                      .arg(d->nominalEndWavelength, 0, 'f', 0);
        return -1;
    }
    d->calculatedUpperPixel = short(firstAbove(centers, d->nominalEndWavelength));
    return 0;
}

// Draws straight lines between calibration points, whose positions must rise without repeats,
// since line divides by their distance. The map is zeroed first, so a -6 leaves no older
// calibration behind.
int Grating::updateCenterWavelengths(QVector<double> const &pixelPositions,
                                     QVector<double> const &wavelengths)
{
    int const n = qMax<int>(d->sensorElements, 0);
    d->calculatedCenterWavelengths = QVector<float>(n, 0.0f);
    if (pixelPositions.size() != wavelengths.size())
        return -6;
    int const m = pixelPositions.size();
    // A line needs two calibration points.
    if (m < 2)
        return -6;
    auto line = [&](int j, double x) {
        double const x0 = pixelPositions.at(j), x1 = pixelPositions.at(j + 1);
        double const y0 = wavelengths.at(j), y1 = wavelengths.at(j + 1);
        return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    };
    QVector<float> w(n);
    for (int i = 0; i < n; ++i) {
        int j = 0;
        // Elements before the first point extend the first segment and those past the last point
        // the last one. With points (10, 400) and (20, 420), element 5 gets 400 + 20 * (5 - 10) /
        // 10 = 390 nm.
        if (i > pixelPositions.first()) {
            j = m - 2;
            for (int k = 0; k < m - 1; ++k) {
                if (i < pixelPositions.at(k + 1)) {
                    j = k;
                    break;
                }
            }
        }
        w[i] = float(line(j, i));
    }
    d->calculatedCenterWavelengths = w;
    d->calculatedLowerPixel = short(firstAbove(w, d->nominalStartWavelength) - 1);
    if (n > 1 && w.at(1) > d->nominalStartWavelength)
        return -2;
    if (n > 2 && w.at(n - 2) < d->nominalEndWavelength)
        return -1;
    d->calculatedUpperPixel = short(firstAbove(w, d->nominalEndWavelength));
    return 0;
}

// Stores, for each wavelength bin, the first element that reaches into it and the weights of that
// element and the next two. Both vectors are reset before the checks, so a -3 leaves zeros or a
// partly filled map.
int Grating::calculate_vmap(QVector<float> const &cw)
{
    int const n = cw.size();
    d->startPixels = QVector<short>(n, 0);
    d->virtualCoefficients = QVector<float>(3 * n, 0.0f);
    // The gap to the next centre serves as an element's width; the last element has no next one
    // and repeats the gap before it.
    auto width = [&](int i) -> float {
        if (n < 2)
            return 0.0f;
        if (i < n - 1)
            return cw.at(i + 1) - cw.at(i);
        return cw.at(n - 1) - cw.at(n - 2);
    };
    auto lo = [&](int i) { return cw.at(i) - width(i) / 2.0; };
    auto hi = [&](int i) { return cw.at(i) + width(i) / 2.0; };

    int const bins = int(d->pixelCount);
    if (bins < 1)
        return 0;
    if (d->rightMargin >= n)
        return -3;
    // Both result vectors hold one entry (three weights) per element.
    if (bins > n)
        return -3;
    double const step = d->nominalWavelengthDelta;
    // Each bin is centred on its grid wavelength, so the first begins half a step below the
    // nominal start.
    double low = d->nominalStartWavelength - step / 2.0;
    for (quint16 k = 0; k < bins; ++k, low += step) {
        double const high = low + step;
        int p = -1;
        // Elements in the right margin cannot start a bin, but they can be its second or third
        // element.
        for (int i = 0; i < n - d->rightMargin; ++i) {
            if (hi(i) > low) {
                p = i;
                break;
            }
        }
        // p + 2 must stay on the detector.
        if (p < 0 || p + 2 >= n)
            return -3;
        d->startPixels[k] = short(p);
        for (int q = p; q < p + 3; ++q) {
            // Each weight is a share of the element's width. For a bin from 399.5 to 400.5 and 0.5
            // nm elements centred at 399.5, 400 and 400.5 the weights are 0.5, 1 and 0.5.
            double const l = lo(q), h = hi(q);
            double w = 0.0;
            if (l <= low)
                w = qMax(0.0, (h - low) / (h - l));
            if (l >= low && h <= high)
                w = 1.0;
            if (h > high)
                w = qMax(0.0, (high - l) / (h - l));
            d->virtualCoefficients[3 * k + (q - p)] = float(w);
        }
    }
    return 0;
}

} // namespace Spectrane
