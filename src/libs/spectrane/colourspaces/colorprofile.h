#pragma once

#include <spectrane/colorimetry/tristimulus.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QVariant;

namespace Spectrane {

// An RGB colour space: the tristimulus values of its red, green and blue
// primaries and of its white point, a gamma and the transfer curve that
// converts between linear and encoded RGB.
class ColorProfile
{
public:
    // 0 none, 1 power law with the profile's gamma, 2 sRGB curve; any other
    // value behaves like 0.
    enum Companding : qint32 { None = 0, Gamma = 1, sRGB = 2 };

    ColorProfile();
    ColorProfile(ColorProfile const &other);
    ColorProfile(QString const &name, ColorProfile const &other);
    ColorProfile(QString const &name, Tristimulus const &red, Tristimulus const &green,
                 Tristimulus const &blue, Tristimulus const &white);
    ColorProfile(QString const &name, Tristimulus const &red, Tristimulus const &green,
                 Tristimulus const &blue, Tristimulus const &white, double gamma,
                 Companding companding);
    ColorProfile(QString const &name, double xr, double yr, double xg, double yg, double xb,
                 double yb, double xw, double yw);
    ColorProfile(QString const &name, double xr, double yr, double xg, double yg, double xb,
                 double yb, double xw, double yw, double gamma, Companding companding);
    ColorProfile(QString const &name, double xr, double yr, double Yr, double xg, double yg,
                 double Yg, double xb, double yb, double Yb, double xw, double yw, double Yw);
    ColorProfile(QString const &name, double xr, double yr, double Yr, double xg, double yg,
                 double Yg, double xb, double yb, double Yb, double xw, double yw, double Yw,
                 double gamma, Companding companding);
    ColorProfile &operator=(ColorProfile const &other);
    virtual ~ColorProfile();

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    Tristimulus red() const { return m_red; }
    Tristimulus green() const { return m_green; }
    Tristimulus blue() const { return m_blue; }
    Tristimulus white() const { return m_white; }
    double gamma() const { return m_gamma; }
    Companding companding() const { return m_companding; }

    void setName(QString const &name) { m_name = name; }
    void setDescription(QString const &description) { m_description = description; }
    void setRed(Tristimulus const &red) { m_red = red; }
    void setGreen(Tristimulus const &green) { m_green = green; }
    void setBlue(Tristimulus const &blue) { m_blue = blue; }
    void setWhite(Tristimulus const &white) { m_white = white; }
    void setGamma(double gamma) { m_gamma = gamma; }
    void setCompanding(Companding companding) { m_companding = companding; }

    bool isEmpty() const;
    bool isValid() const;
    bool isGamutEmpty() const;
    bool isGamutValid() const;
    // Same colours, gamma and companding; name and description ignored.
    bool isSimilar(ColorProfile const &other) const;
    bool operator==(ColorProfile const &other) const;
    bool operator!=(ColorProfile const &other) const;

private:
    QString m_name;
    QString m_description;
    Tristimulus m_red;
    Tristimulus m_green;
    Tristimulus m_blue;
    Tristimulus m_white;
    double m_gamma = 1.0;
    Companding m_companding = None;
};

typedef QSharedPointer<ColorProfile> ColorProfilePtr;

// Persistent form: a map under "Name", "Description", "Red", "Green", "Blue",
// "White", "Gamma" and "Companding" (a signed 8-bit number).
QVariant &operator<<(QVariant &variant, ColorProfile const &profile);
QVariant const &operator>>(QVariant const &variant, ColorProfile &profile);
QDataStream &operator<<(QDataStream &stream, ColorProfile const &profile);
QDataStream &operator>>(QDataStream &stream, ColorProfile &profile);

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::ColorProfile)
Q_DECLARE_METATYPE(Spectrane::ColorProfilePtr)
