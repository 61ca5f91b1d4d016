#pragma once

#include <QVector>

class QString;

namespace Spectrane {

class GratingPrivate;

// Optics of a spectroradiometer's diffraction grating and linear detector:
// detector position, pixel and wavelength conversions, the theoretical and
// calibrated centre wavelength of each element, and the map of the elements
// onto a uniform virtual wavelength grid. Lengths in one unit (mm), angles in
// degrees, wavelengths in nm.
class Grating
{
public:
    enum GratingConfiguration : int { Centered = 0, Reversed = 1, Standard = 2 };

    Grating();
    Grating(Grating const &other);
    Grating &operator=(Grating const &other);
    virtual ~Grating();

    virtual void initialize();
    virtual bool isEmpty() const;
    virtual bool isValid() const;

    void setGratingDistance(double v);
    double gratingDistance() const;
    void setAngleNormalToDetector(double v);
    double angleNormalToDetector() const;
    void setAngleToZeroOrderReflection(double v);
    double angleToZeroOrderReflection() const;
    void setGratingConstant(double v);
    double gratingConstant() const;
    void setNominalStartWavelength(double v);
    double nominalStartWavelength() const;
    void setNominalEndWavelength(double v);
    double nominalEndWavelength() const;
    void setPixelWidth(double v);
    double pixelWidth() const;
    void setAlignmentWavelength(double v);
    double alignmentWavelength() const;
    void setAlignmentWavelengthCenterPixelIndex(double v);
    double alignmentWavelengthCenterPixelIndex() const;
    void setAlignmentWavelengthCenterPixelShift(short v);
    short alignmentWavelengthCenterPixelShift() const;
    void setSensorElements(short v);
    short sensorElements() const;
    void setPixelCount(int v);
    double pixelCount() const;
    void setNominalWavelengthDelta(double v);
    double nominalWavelengthDelta() const;
    void setGratingConfiguration(GratingConfiguration v);
    GratingConfiguration gratingConfiguration() const;
    void setLeftMargin(short v);
    short leftMargin() const;
    void setRightMargin(short v);
    short rightMargin() const;

    QVector<float> centerWavelengths() const;
    QVector<float> calculatedCenterWavelengths() const;
    QVector<float> virtualCoefficients() const;
    QVector<short> startPixels() const;
    short calculatedLowerPixel() const;
    short calculatedUpperPixel() const;
    double theoreticalCenterWavelength() const;

    double s_to_w(double s) const;
    double w_to_s(double w) const;
    double p_to_s(int p) const;
    double theory_wl(int p) const;
    double dispersion(double s) const;
    double dsp_angle(double s) const;
    double center_array() const;

    // 0, or -2 / -1 with a warning when the usable elements do not cover the
    // start / end of the nominal range.
    int gratt_600(QString &warning);
    // 0, -2, -1 as above, or -6 for vectors of different lengths.
    int updateCenterWavelengths(QVector<double> const &pixelPositions,
                                QVector<double> const &wavelengths);
    // 0, or -3 when the virtual grid cannot be placed on the usable elements.
    int calculate_vmap(QVector<float> const &centreWavelengths);

private:
    GratingPrivate *d;
};

} // namespace Spectrane
