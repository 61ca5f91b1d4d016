#pragma once

#include <spectrane/colorimetry/tristimulus.h>

#include <QString>

namespace Spectrane {

class ColorProfile;

// A named triangle of three primaries with an area measure.
class Gamut
{
public:
    Gamut();
    explicit Gamut(QString const &name);
    Gamut(QString const &name, Tristimulus const &red, Tristimulus const &green,
          Tristimulus const &blue);
    Gamut(QString const &name, double xr, double yr, double xg, double yg, double xb, double yb);
    explicit Gamut(ColorProfile const &profile);
    Gamut(Gamut const &other);
    Gamut &operator=(Gamut const &other);
    virtual ~Gamut();

    QString name() const { return m_name; }
    void setName(QString const &name) { m_name = name; }
    // A gamut keeps no description.
    QString description() const { return QString(); }
    void setDescription(QString const &) { }
    Tristimulus red() const { return m_red; }
    Tristimulus green() const { return m_green; }
    Tristimulus blue() const { return m_blue; }
    void setRed(Tristimulus const &red) { m_red = red; }
    void setGreen(Tristimulus const &green) { m_green = green; }
    void setBlue(Tristimulus const &blue) { m_blue = blue; }

    bool isEmpty() const;
    // Same primaries; the name is ignored.
    bool isEqual(Gamut const &other) const;
    bool operator==(Gamut other) const;
    bool operator!=(Gamut other) const;

    // Twice the triangle's area in the CIE 1976 u'v' diagram, times 25610.
    double gamutArea() const;

private:
    Tristimulus m_red;
    Tristimulus m_green;
    Tristimulus m_blue;
    QString m_name;
};

} // namespace Spectrane
