#pragma once

#include <spectrane/maths/matrix.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QVariant;

namespace Spectrane {

class Tristimulus;

// The 3 x 3 correction matrix of a tristimulus colorimeter with a name and a
// version number.
class RMatrix : public Matrix3x3
{
public:
    RMatrix();
    RMatrix(RMatrix const &other);
    // Takes the nine values of `other` only.
    RMatrix(QString const &name, unsigned short version, RMatrix const &other);
    RMatrix(Matrix3x3 const &m);
    RMatrix(QString const &name, unsigned short version, Matrix3x3 const &m);
    RMatrix(float const (&values)[3][3]);
    RMatrix(QString const &name, unsigned short version, float const (&values)[3][3]);
    RMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
            double m21, double m22);
    RMatrix(QString const &name, unsigned short version, double m00, double m01, double m02,
            double m10, double m11, double m12, double m20, double m21, double m22);
    RMatrix &operator=(RMatrix const &other);
    ~RMatrix() override;

    // A heap copy owned by the caller.
    virtual RMatrix *clone() const;

    QString name() const { return m_name; }
    void setName(QString const &name) { m_name = name; }
    unsigned short version() const { return m_version; }
    void setVersion(unsigned short version) { m_version = version; }

    // Applies the matrix to the chromaticity of the measured value and
    // scales its luminance by the matrix's second row.
    static Tristimulus correct(RMatrix const &matrix, Tristimulus const &measured);
    Tristimulus correct(Tristimulus const &measured) const;

private:
    QString m_name;
    unsigned short m_version = 0;
};

// Matrices carry no variant form: writing stores an empty map, reading
// changes nothing.
QVariant &operator<<(QVariant &variant, RMatrix const &matrix);
QVariant const &operator>>(QVariant const &variant, RMatrix &matrix);

// A matrix shared between a meter, its lists and its editors; it may hold a
// FourColorMatrix.
typedef QSharedPointer<RMatrix> RMatrixPtr;

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::RMatrix)
Q_DECLARE_METATYPE(Spectrane::RMatrixPtr)
