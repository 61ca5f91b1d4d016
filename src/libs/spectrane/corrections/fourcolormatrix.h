#pragma once

#include "rmatrix.h"
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/maths/vector.h>

namespace Spectrane {

namespace Internal {
class FourColorMatrixPrivate;
}

// Correction matrix by the four-colour method: from the red, green, blue and
// white of one display measured by a reference instrument and by the
// colorimeter, the matrix that maps the colorimeter's tristimulus values onto
// the reference's. The values are computed and kept in single precision.
class FourColorMatrix : public RMatrix
{
public:
    FourColorMatrix();
    FourColorMatrix(ColorProfile reference, ColorProfile measurement);
    FourColorMatrix(FourColorMatrix const &other);
    FourColorMatrix &operator=(FourColorMatrix const &other);
    ~FourColorMatrix() override;

    RMatrix *clone() const override;

    ColorProfile reference() const;
    ColorProfile measurement() const;
    void setReference(ColorProfile const &profile);
    void setMeasurement(ColorProfile const &profile);
    // Red, blue and green chromaticities (blue before green), then the white
    // luminance and chromaticity.
    void setReference(double xr, double yr, double xb, double yb, double xg, double yg, double Yw,
                      double xw, double yw);
    void setReference(QString const &name, double xr, double yr, double xb, double yb, double xg,
                      double yg, double Yw, double xw, double yw);
    void setMeasurement(double xr, double yr, double xb, double yb, double xg, double yg, double Yw,
                        double xw, double yw);
    void setMeasurement(QString const &name, double xr, double yr, double xb, double yb, double xg,
                        double yg, double Yw, double xw, double yw);

    void ComputeRMatrix();

    // Double-precision helpers on the profiles.
    Matrix3x3 NMatrix() const;
    Matrix3x3 MMatrix() const;
    Vector3D WrVector() const;
    Vector3D WmVector() const;
    double YAdjustment(Matrix3x3 const &r) const;
    Vector3D Mw() const;
    Matrix3x3 ComputeRMatrixDebug() const;

private:
    Internal::FourColorMatrixPrivate *d;
};

} // namespace Spectrane
