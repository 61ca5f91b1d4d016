/*
 * Defines a CIE colour value that keeps X in two parts and can be marked as holding luminance
 * only, beside a plain triple built on the vector class. toXYZ() leads from the first to the
 * second and merges the two parts of X on the way, so the split cannot be recovered afterwards.
 * The free operators supply arithmetic and the variant and data stream forms, and the metatype
 * declaration lets a colour be held in a QVariant.
 */
#pragma once

#include <spectrane/maths/vector.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QMetaType>
#include <QPointF>
#include <QSharedPointer>

class QDataStream;
class QVariant;

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;

// A plain X, Y, Z triple where a vector is wanted.
class XYZ : public Vector3D
{
public:
    XYZ() = default;
    explicit XYZ(double v);
    XYZ(double X, double Y, double Z);
    XYZ(XYZ const &) = default;
    XYZ &operator=(XYZ const &) = default;

    double X() const { return m_v[0]; }
    double Y() const { return m_v[1]; }
    double Z() const { return m_v[2]; }
    // Stored as given: unlike the setters of Tristimulus, these do not replace NaN or infinity
    // with 0.
    void setX(double v) { m_v[0] = v; }
    void setY(double v) { m_v[1] = v; }
    void setZ(double v) { m_v[2] = v; }

    Vector3D toVector3D(bool normalized = false) const;

    XYZ &operator+=(XYZ const &o);
    XYZ &operator-=(XYZ const &o);
    XYZ &operator*=(XYZ const &o);
    XYZ &operator*=(double v);
    XYZ &operator/=(double v);

    // Component by component within a relative double-precision epsilon.
    bool operator==(XYZ const &o) const;
    bool operator!=(XYZ const &o) const;

    bool isEmpty() const override;
};

// CIE XYZ with X held as a red-lobe part Xr and a blue-lobe part Xb
// (X = Xr + Xb), optionally marked as a luminance-only value.
class Tristimulus
{
public:
    enum Attribute : unsigned char { LuminanceOnly = 0x01 };

    Tristimulus();
    // Explicit, so that a bare number does not silently turn into a luminance-only colour.
    explicit Tristimulus(double Y);
    Tristimulus(double X, double Y, double Z);
    // With four numbers Xb comes second and moves Y and Z along: (0.3, 0.1, 0.5, 0.2) has an X of
    // 0.4 and a Y of 0.5.
    Tristimulus(double Xr, double Xb, double Y, double Z);
    explicit Tristimulus(Vector3D const &v);
    Tristimulus(Tristimulus const &) = default;
    Tristimulus &operator=(Tristimulus const &) = default;

    static Tristimulus fromY(double Y);
    static Tristimulus fromXYZ(double Xr, double Xb, double Y, double Z);
    static Tristimulus fromXYZ(double X, double Y, double Z);
    static Tristimulus fromYxy(double Y, double x, double y);
    static Tristimulus fromYuv(double Y, double u, double v);
    static Tristimulus fromYupvp(double Y, double up, double vp);
    static Tristimulus fromSpectrum(Spectrum const &s, ColorMatchingFunctionType type);
    static Tristimulus fromSpectrum(Spectrum const &s, QSharedPointer<ColorMatchingFunction> cmf);

    double X() const { return m_Xr + m_Xb; }
    double Xr() const { return m_Xr; }
    double Xb() const { return m_Xb; }
    double Y() const { return m_Y; }
    double Z() const { return m_Z; }
    unsigned char attributes() const { return m_attributes; }
    void setX(double v);
    void setXr(double v);
    void setXb(double v);
    void setY(double v);
    void setZ(double v);

    // True for a default-constructed colour too, since it carries no mark; combine it with
    // isEmpty() to demand real colour data.
    bool isTristimulus() const;
    bool isEmpty() const;
    bool isValid() const;

    Vector3D toVector3D(bool normalized = false) const;
    XYZ toXYZ() const;
    QPointF CIExy() const;
    QPointF CIEuv() const;
    QPointF CIEupvp() const;
    double CCT() const;
    static double deltaCIEuv(Tristimulus const &a, Tristimulus const &b);

    // Const objects get a scaled copy and stay as they are; the non-const overloads below rescale
    // the object itself and return a copy of it. The object's constness decides, not the use of
    // the result.
    Tristimulus normalize(double value) const;
    Tristimulus normalize() const;
    Tristimulus normalize(double value);
    Tristimulus normalize();

    Tristimulus &operator+=(Tristimulus const &o);
    Tristimulus &operator-=(Tristimulus const &o);
    Tristimulus &operator*=(Tristimulus const &o);
    Tristimulus &operator/=(Tristimulus const &o);
    Tristimulus &operator*=(double v);
    Tristimulus &operator/=(double v);

    bool operator==(Tristimulus const &o) const;
    bool operator!=(Tristimulus const &o) const;
    bool isEqual(Tristimulus const &o) const;

private:
    // The reader needs the fields directly: the public setters would clear the luminance-only mark
    // on a stored 0, and the attributes have no setter.
    friend void operator>>(QVariant const &variant, Tristimulus &t);
    void clearLuminanceOnlyFor(double v);

    double m_Xr = 0.0;
    double m_Xb = 0.0;
    double m_Y = 0.0;
    double m_Z = 0.0;
    unsigned char m_attributes = 0;
};

Tristimulus operator+(Tristimulus const &a, Tristimulus const &b);
Tristimulus operator-(Tristimulus const &a, Tristimulus const &b);
Tristimulus operator*(Tristimulus const &a, Tristimulus const &b);
Tristimulus operator/(Tristimulus const &a, Tristimulus const &b);
Tristimulus operator*(Tristimulus const &t, double v);
Tristimulus operator*(double v, Tristimulus const &t);
Tristimulus operator/(Tristimulus const &t, double v);

void operator<<(QVariant &variant, Tristimulus const &t);
void operator>>(QVariant const &variant, Tristimulus &t);
QDataStream &operator<<(QDataStream &stream, Tristimulus const &t);
QDataStream &operator>>(QDataStream &stream, Tristimulus &t);

} // namespace Spectrane

// Has to stand at global scope, outside the namespace, because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(Spectrane::Tristimulus)
