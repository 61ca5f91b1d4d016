#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Application {

// The transmittance, reflectance, absorptance or optical density of a ratio
// measurement of that kind: photometric (luminance-weighted, CIE 1931
// observer; a reflectance with a reference reading gives nothing) or
// radiometric (from the integrated spectral energies; only a spectral
// measurement has one). Text: in decimal notation "%.*g" with 5 digits
// (photometric) or fixed with 6 decimals (radiometric), otherwise exponent
// notation with 3 decimals. The programs' photometry and radiometry field
// classes derive from it and say whether a value that is not finite shows.
class RatioField : public MeasurementDataField
{
    Q_OBJECT

public:
    enum RatioType : int {
        Transmittance = 0,
        Reflectance = 1,
        Absorptance = 2,
        OpticalDensity = 3
    };
    enum Basis { Photometric, Radiometric };

    RatioField(Basis basis, RatioType type, bool nonFiniteShowsNothing, int id, QString const &name,
               QString const &header, QString const &group, double scale, QString const &format,
               bool showInMenu, bool autoShow, bool visible);
    ~RatioField() override;

    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;

private:
    bool ratioOf(IMeasurementPtr const &measurement, double &out) const;

    Basis m_basis;
    RatioType m_type;
    bool m_nonFiniteShowsNothing;
};

// The ratio field of one basis and one rule for values that are not finite,
// made as the programs' classes are.
template<RatioField::Basis basis, bool nonFiniteShowsNothing> class RatioFieldOf : public RatioField
{
public:
    RatioFieldOf(RatioType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible)
        : RatioField(basis, type, nonFiniteShowsNothing, id, name, header, group, scale, format,
                     showInMenu, autoShow, visible)
    { }
};

} // namespace Application
