/*
 * Holds the standard colour profiles, quantity names, illuminant spectra and white points, and
 * hands them out by reference. Each of these groups is a struct whose constructor fills it, held
 * as a function-local static, and the public functions in the namespaces at the end pick one
 * element from it. Profiles, names and white points are found by enumerator, so the order of each
 * enum and of the list it indexes must stay the same. The observer curves are the exception: they
 * are fetched through observer() and scotopicSpectrum() instead of being built here.
 */
#include "standardtables.h"

#include "colorprofile.h"
#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <spectrane/spectra/ciedata.h>

#include <QStringList>
#include <QVector>

namespace Spectrane {

namespace {

// Each group is built as a whole on its first use; C++ runs the
// initialisation once even when several threads ask at the same time.

enum Profile {
    // The enumerators are positions in Profiles::items. A new profile needs an enumerator before
    // ProfileCount and an entry at the same place in the constructor; otherwise the accessors
    // after it return their neighbour's profile.
    Ntsc1953,
    Ebu,
    PalSecam1970,
    SmpteC,
    SRgb,
    Uhdtv,
    Cie1931Rgb,
    AdobeWideGamutRgb,
    HdtvBt709,
    Ntsc1987,
    Hdtv,
    Cie,
    AdobeRgb1998Tristimulus,
    AdobeRgb1998,
    DciP3,
    DciP3D65,
    DciP3D65At60Nits,
    DciP3D65At120Nits,
    ProfileCount
};

struct Profiles
{
    QVector<ColorProfile> items;

    Profiles()
    {
        ColorProfile::Companding const power = ColorProfile::Gamma;
        ColorProfile::Companding const srgb = ColorProfile::sRGB;
        ColorProfile::Companding const none = ColorProfile::None;
        // The final size is known, so the entries are appended without the vector having to grow
        // in between.
        items.reserve(ProfileCount);
        // The full form gives x, y and luminance for red, green and blue, then the same for the
        // white, then gamma and companding. Here the three luminances 0.298839, 0.586811 and
        // 0.11435 add up to the white's 1.0.
        items << ColorProfile(QStringLiteral("NTSC (1953)"), 0.67, 0.33, 0.298839, 0.21, 0.71,
                              0.586811, 0.14, 0.08, 0.11435, 0.31, 0.3162, 1.0, 2.2, power);
        items << ColorProfile(QStringLiteral("EBU (PAL/SECAM)"), 0.64, 0.33, 0.222021, 0.29, 0.60,
                              0.706645, 0.15, 0.06, 0.071334, 0.3127, 0.3291, 1.0, 2.2, power);
        // Built from an entry already in the list under another name. Ebu is position 1 and was
        // appended just before; an entry can only be based on one that stands earlier, since at()
        // needs an existing index.
        items << ColorProfile(QStringLiteral("PAL/SECAM (1970)"), items.at(Ebu));
        items << ColorProfile(QStringLiteral("SMPTE-C"), 0.63, 0.34, 0.212395, 0.31, 0.595,
                              0.701049, 0.155, 0.07, 0.086556, 0.3127, 0.3291, 1.0, 2.2, power);
        items << ColorProfile(QStringLiteral("sRGB (IEC 61966-2-1:1999)"), 0.64, 0.33, 0.212656,
                              0.30, 0.60, 0.715158, 0.15, 0.06, 0.072186, 0.3127, 0.329, 1.0, 2.2,
                              srgb);
        // The short form leaves out the luminances: three x, y pairs for the primaries and one for
        // the white, followed by gamma and companding.
        items << ColorProfile(QStringLiteral("UHDTV (ITU-R BT.2020)"), 0.708, 0.292, 0.17, 0.797,
                              0.131, 0.046, 0.3127, 0.3291, 2.2, srgb);
        items << ColorProfile(QStringLiteral("CIE (1931) RGB"), 0.735, 0.265, 0.176204, 0.274,
                              0.717, 0.812985, 0.167, 0.009, 0.010811, 0.3333, 0.3333, 1.0, 2.2,
                              power);
        items << ColorProfile(QStringLiteral("Adobe Wide Gamut RGB"), 0.735, 0.265, 0.258187, 0.115,
                              0.826, 0.724938, 0.157, 0.018, 0.016875, 0.3456, 0.3585, 1.0, 2.2,
                              power);
        // Based on position 4, so a change to the sRGB numbers above also reaches this profile.
        items << ColorProfile(QStringLiteral("HDTV (ITU-R BT.709)"), items.at(SRgb));
        items << ColorProfile(QStringLiteral("NTSC (1987)"), items.at(SmpteC));
        // From here on, entries with companding None carry a gamma of 1.0, which marks them as
        // linear.
        items << ColorProfile(QStringLiteral("HDTV"), 0.708, 0.292, 0.21, 0.71, 0.15, 0.06, 0.3127,
                              0.3291, 1.0, none);
        items << ColorProfile(QStringLiteral("CIE"), 0.7355, 0.2645, 0.2658, 0.7243, 0.1669, 0.0085,
                              0.3894, 0.3324, 1.0, none);
        // This entry gives primaries and white as tristimulus values, the next one as
        // chromaticities with luminances. Both bear the same display name, so a search by name
        // cannot tell them apart; the enumerator can.
        items << ColorProfile(QStringLiteral("Adobe RGB (1998)"), Tristimulus(0.61, 0.311, 0.019),
                              Tristimulus(0.205, 0.626, 0.061), Tristimulus(0.149, 0.063, 0.745),
                              Tristimulus(0.95, 1.0, 1.089), 1.0, none);
        items << ColorProfile(QStringLiteral("Adobe RGB (1998)"), 0.64, 0.33, 0.297361, 0.21, 0.71,
                              0.627355, 0.15, 0.06, 0.075285, 0.3127, 0.329, 1.0, 2.2, power);
        items << ColorProfile(QStringLiteral("DCI P3 (Digital Cinema Initiatives)"), 0.68, 0.32,
                              0.265, 0.69, 0.15, 0.06, 0.314, 0.351, 1.0, none);
        items << ColorProfile(QStringLiteral("DCI-P3 D65 (Digital Cinema Initiatives)"), 0.68, 0.32,
                              0.265, 0.69, 0.15, 0.06, 0.3127, 0.329, 1.0, none);
        // The 60 and 120 nits entries differ only in name and in the luminance of the white. Their
        // primaries each have luminance 1.0, so unlike in the first entry these do not add up to
        // the white's.
        items << ColorProfile(QStringLiteral("DCI-P3 D65 (Digital Cinema Initiatives) 60 nits"),
                              0.68, 0.32, 1.0, 0.265, 0.69, 1.0, 0.15, 0.06, 1.0, 0.3127, 0.329,
                              60.0, 1.0, none);
        items << ColorProfile(QStringLiteral("DCI-P3 D65 (Digital Cinema Initiatives) 120 nits"),
                              0.68, 0.32, 1.0, 0.265, 0.69, 1.0, 0.15, 0.06, 1.0, 0.3127, 0.329,
                              120.0, 1.0, none);
    }
};

// The list is const and lives until the program ends, so the returned reference stays valid
// without a copy.
ColorProfile const &profile(Profile p)
{
    static Profiles const profiles;
    return profiles.items.at(p);
}

enum Quantity {
    // These are positions in Quantities::items and follow the same rule as the profiles: the names
    // below must be appended in exactly this order.
    LuminanceNits,
    LuminanceFootLamberts,
    IlluminanceLux,
    IlluminanceFootCandles,
    LuminousIntensityCandelas,
    LuminousIntensityMillicandelas,
    LuminousFluxLumens,
    LuminousFluxCandelas,
    Radiance,
    PhotonRadiance,
    Irradiance,
    PhotonIrradiance,
    RadiantIntensity,
    PhotonRadiantIntensity,
    RadiantFlux,
    PhotonRadiantFlux,
    QuantityCount
};

struct Quantities
{
    QStringList items;

    Quantities()
    {
        // The superscript two goes into the unit through one placeholder, so
        // every name carrying "m²" writes it the same way.
        QChar const squared(0x00B2);
        // The field width of 0 means no padding, so the fill character never shows: "watts/m%1"
        // becomes "watts/m²".
        auto withSquare = [squared](QString const &pattern) {
            return pattern.arg(squared, 0, QLatin1Char(' '));
        };
        // One name for each enumerator, in enum order. A name left out or moved would shift the
        // text of the quantities after it without any compile error.
        items << withSquare(QStringLiteral("Luminance (cd/m%1 = nits)"))
              << QStringLiteral("Luminance (fL)") << QStringLiteral("Illuminance (lux)")
              << QStringLiteral("Illuminance (fc)")
              << QStringLiteral("Luminous Intensity (candelas)")
              << QStringLiteral("Luminous Intensity (millicandelas)")
              << QStringLiteral("Luminous Flux (lumens)")
              << QStringLiteral("Luminous Flux (candelas)")
              << withSquare(QStringLiteral("Radiance (watts/sr/m%1)"))
              << withSquare(QStringLiteral("Photon Radiance (photons/sr/m%1/sec)"))
              << withSquare(QStringLiteral("Irradiance (watts/m%1)"))
              << withSquare(QStringLiteral("Photon Irradiance (photons/m%1/sec)"))
              << QStringLiteral("Radiant Intensity (watts/sr)")
              << QStringLiteral("Photon Radiant Intensity (photons/sr/sec)")
              << QStringLiteral("Radiant Flux (watts)")
              << QStringLiteral("Photon Radiant Flux (photons/sec)");
    }
};

QStringList const &quantities()
{
    // Built once, so the references given out by quantity() keep pointing into the same list.
    static Quantities const names;
    return names.items;
}

QString const &quantity(Quantity q)
{
    return quantities().at(q);
}

// One column of a generated table on its published grid.
template<int Rows, int Columns>
Spectrum tableColumn(double const (&table)[Rows][Columns], int c, double start, double delta)
{
    // Rows is deduced from the array, so the vector follows the table's length. The column c is
    // not checked; callers must keep it below Columns.
    QVector<double> values(Rows);
    for (int i = 0; i < Rows; ++i)
        values[i] = table[i][c];
    // The end is the wavelength of the last row, hence Rows - 1 steps: three rows from 380 at a
    // step of 5 end at 390, not 395.
    return Spectrum(start, start + (Rows - 1) * delta, delta, values);
}

// A coarser table carried onto a 1 nm grid by linear interpolation, as the
// CIE derives its own 1 nm tables; zero where the table has no value.
template<int Rows>
Spectrum atOneNanometre(double const (&table)[Rows][1], double start, double delta,
                        double gridStart, double gridEnd)
{
    // The single-column table keeps its own start and step here; only the interpolated result lies
    // on the requested grid.
    return Interpolation::linear(tableColumn(table, 0, start, delta), gridStart, gridEnd, 1.0);
}

// The D illuminants other than D65 are defined by their correlated colour
// temperatures, the nominal one corrected to the current value of c2.
Spectrum daylight(double nominalTemperature)
{
    // The ratio raises the temperature slightly: 5000 becomes about 5002.78 and 7500 about
    // 7504.17. Callers therefore pass the nominal value and must not correct it themselves.
    double const t = nominalTemperature * 1.4388 / 1.4380;
    // The range 300 to 830 at 1 nm is also that of d65 below, so the D illuminants share one grid
    // of 531 points.
    return Interpolation::linear(cieTabulatedDaylight(t), 300.0, 830.0, 1.0);
}

// The members a to d75 are initialised in declaration order before the constructor body runs; f
// starts with default spectra and is filled there. Building all of them together means that asking
// for one illuminant also computes the others.
struct Illuminants
{
    Spectrum a = tableColumn(illuminantA, 0, 300.0, 1.0);
    // The table of B starts at 340 nm but the grid at 320, so the points from 320 to 339 are zero.
    // C has values from 320 on and shares the grid.
    Spectrum b = atOneNanometre(illuminantB, 340.0, 5.0, 320.0, 770.0);
    Spectrum c = atOneNanometre(illuminantC, 320.0, 5.0, 320.0, 770.0);
    Spectrum d50 = daylight(5000.0);
    Spectrum d55 = daylight(5500.0);
    Spectrum d65 = atOneNanometre(illuminantD65, 300.0, 5.0, 300.0, 830.0);
    Spectrum d75 = daylight(7500.0);
    // Element i holds F(i + 1), because the array counts from 0 and the illuminants from 1.
    Spectrum f[12];

    Illuminants()
    {
        // The fluorescent curves keep the 5 nm step of their table. Code that combines them with
        // the 1 nm spectra above has to allow for the different grids.
        for (int i = 0; i < 12; ++i)
            f[i] = tableColumn(fluorescentIlluminants, i, 380.0, 5.0);
    }
};

Illuminants const &illuminants()
{
    static Illuminants const spectra;
    return spectra;
}

enum WhitePoint {
    // These index WhitePoints::items and must match the order of the rows below.
    WhiteA,
    WhiteB,
    WhiteC,
    WhiteD50,
    WhiteD55,
    WhiteD65,
    WhiteD75,
    WhiteE,
    White9300K,
    WhitePointCount
};

struct WhitePoints
{
    // The array has to exist before the constructor body assigns to it, so Illuminant needs a
    // default constructor.
    Illuminant items[WhitePointCount];

    WhitePoints()
    {
        // The chromaticities are kept in single precision, so each enters as
        // the float nearest to its decimal value.
        struct Row
        {
            char const *name;
            float x;
            float y;
            double Y;
        };
        // The last number of a row is the luminance Y. C is given at 100 and the others at 1, so
        // compare chromaticities between rows rather than tristimulus values.
        static Row const rows[WhitePointCount] = {
            { "Illuminant A", 0.4475f, 0.4075f, 1.0 },
            { "Illuminant B", 0.3484f, 0.3516f, 1.0 },
            { "Illuminant C", 0.3100f, 0.3162f, 100.0 },
            { "Illuminant D50", 0.3456f, 0.3585f, 1.0 },
            { "Illuminant D55", 0.3323f, 0.3474f, 1.0 },
            { "Illuminant D65", 0.3127f, 0.3291f, 1.0 },
            { "Illuminant D75", 0.2990f, 0.3148f, 1.0 },
            { "Illuminant E (Equal Energy)", 0.3333f, 0.3333f, 1.0 },
            { "9300 Kelvins", 0.2848f, 0.2932f, 1.0 },
        };
        // Widening to double keeps the float's rounding: 0.3127f differs from the decimal 0.3127
        // by less than 1.5e-8. Writing the table as doubles would change the results in their last
        // digits.
        for (int i = 0; i < WhitePointCount; ++i)
            items[i]
                = Illuminant(QString::fromLatin1(rows[i].name),
                             Tristimulus::fromYxy(rows[i].Y, double(rows[i].x), double(rows[i].y)));
    }
};

Illuminant const &whitePoint(WhitePoint w)
{
    static WhitePoints const points;
    return points.items[w];
}

} // namespace

namespace StandardColorProfiles {

// The accessors return the shared entry itself. A caller that wants to alter a profile has to copy
// it first.
ColorProfile const &ntsc1953()
{
    return profile(Ntsc1953);
}
ColorProfile const &ebu()
{
    return profile(Ebu);
}
ColorProfile const &palSecam1970()
{
    return profile(PalSecam1970);
}
ColorProfile const &smpteC()
{
    return profile(SmpteC);
}
ColorProfile const &sRGB()
{
    return profile(SRgb);
}
ColorProfile const &uhdtv()
{
    return profile(Uhdtv);
}
ColorProfile const &cie1931Rgb()
{
    return profile(Cie1931Rgb);
}
ColorProfile const &adobeWideGamutRgb()
{
    return profile(AdobeWideGamutRgb);
}
ColorProfile const &hdtvBt709()
{
    return profile(HdtvBt709);
}
ColorProfile const &ntsc1987()
{
    return profile(Ntsc1987);
}
ColorProfile const &hdtv()
{
    return profile(Hdtv);
}
ColorProfile const &cie()
{
    return profile(Cie);
}
ColorProfile const &adobeRgb1998Tristimulus()
{
    return profile(AdobeRgb1998Tristimulus);
}
ColorProfile const &adobeRgb1998()
{
    return profile(AdobeRgb1998);
}
ColorProfile const &dciP3()
{
    return profile(DciP3);
}
ColorProfile const &dciP3D65()
{
    return profile(DciP3D65);
}
ColorProfile const &dciP3D65At60Nits()
{
    return profile(DciP3D65At60Nits);
}
ColorProfile const &dciP3D65At120Nits()
{
    return profile(DciP3D65At120Nits);
}

// Builds a new list in enum order on each call, so the caller may change it without touching the
// shared profiles. Position i corresponds to Profile(i), and the two Adobe RGB (1998) entries both
// appear.
QVector<ColorProfile> all()
{
    QVector<ColorProfile> list;
    list.reserve(ProfileCount);
    for (int i = 0; i < ProfileCount; ++i)
        list << profile(Profile(i));
    return list;
}

} // namespace StandardColorProfiles

namespace QuantityNames {

QString const &luminanceNits()
{
    return quantity(LuminanceNits);
}
QString const &luminanceFootLamberts()
{
    return quantity(LuminanceFootLamberts);
}
QString const &illuminanceLux()
{
    return quantity(IlluminanceLux);
}
QString const &illuminanceFootCandles()
{
    return quantity(IlluminanceFootCandles);
}
QString const &luminousIntensityCandelas()
{
    return quantity(LuminousIntensityCandelas);
}
QString const &luminousIntensityMillicandelas()
{
    return quantity(LuminousIntensityMillicandelas);
}
QString const &luminousFluxLumens()
{
    return quantity(LuminousFluxLumens);
}
QString const &luminousFluxCandelas()
{
    return quantity(LuminousFluxCandelas);
}
QString const &radiance()
{
    return quantity(Radiance);
}
QString const &photonRadiance()
{
    return quantity(PhotonRadiance);
}
QString const &irradiance()
{
    return quantity(Irradiance);
}
QString const &photonIrradiance()
{
    return quantity(PhotonIrradiance);
}
QString const &radiantIntensity()
{
    return quantity(RadiantIntensity);
}
QString const &photonRadiantIntensity()
{
    return quantity(PhotonRadiantIntensity);
}
QString const &radiantFlux()
{
    return quantity(RadiantFlux);
}
QString const &photonRadiantFlux()
{
    return quantity(PhotonRadiantFlux);
}

// Returned by value: QStringList shares its data until written to, so the copy is cheap and a
// caller's changes do not reach the shared names.
QStringList all()
{
    return quantities();
}

} // namespace QuantityNames

namespace ObserverSpectra {

// The curve belongs to the observer set selected by the type, and the reference is into that set.
// The x, y and z accessors of one observer therefore read from the same source.
Spectrum const &cie1931X()
{
    return *observer(CIE1931_2Degree).x;
}
Spectrum const &cie1931Y()
{
    return *observer(CIE1931_2Degree).y;
}
Spectrum const &cie1931Z()
{
    return *observer(CIE1931_2Degree).z;
}
Spectrum const &cie1964X()
{
    return *observer(CIE1964_10Degree).x;
}
Spectrum const &cie1964Y()
{
    return *observer(CIE1964_10Degree).y;
}
Spectrum const &cie1964Z()
{
    return *observer(CIE1964_10Degree).z;
}
// Scotopic vision has a single curve instead of an x, y, z triple, so it does not go through
// observer().
Spectrum const &cie1951Scotopic()
{
    return scotopicSpectrum();
}
Spectrum const &juddVosX()
{
    return *observer(CIE1931_2DegreeJuddVos).x;
}
Spectrum const &juddVosY()
{
    return *observer(CIE1931_2DegreeJuddVos).y;
}
Spectrum const &juddVosZ()
{
    return *observer(CIE1931_2DegreeJuddVos).z;
}

} // namespace ObserverSpectra

namespace IlluminantSpectra {

// The first call to any accessor in this namespace builds the complete set, including the
// interpolated and daylight spectra; later calls only return a reference.
Spectrum const &a()
{
    return illuminants().a;
}
Spectrum const &b()
{
    return illuminants().b;
}
Spectrum const &c()
{
    return illuminants().c;
}
Spectrum const &d50()
{
    return illuminants().d50;
}
Spectrum const &d55()
{
    return illuminants().d55;
}
Spectrum const &d65()
{
    return illuminants().d65;
}
Spectrum const &d75()
{
    return illuminants().d75;
}
// The F accessors count from 1 and the array from 0, so f1 reads element 0 and f12 element 11.
Spectrum const &f1()
{
    return illuminants().f[0];
}
Spectrum const &f2()
{
    return illuminants().f[1];
}
Spectrum const &f3()
{
    return illuminants().f[2];
}
Spectrum const &f4()
{
    return illuminants().f[3];
}
Spectrum const &f5()
{
    return illuminants().f[4];
}
Spectrum const &f6()
{
    return illuminants().f[5];
}
Spectrum const &f7()
{
    return illuminants().f[6];
}
Spectrum const &f8()
{
    return illuminants().f[7];
}
Spectrum const &f9()
{
    return illuminants().f[8];
}
Spectrum const &f10()
{
    return illuminants().f[9];
}
Spectrum const &f11()
{
    return illuminants().f[10];
}
Spectrum const &f12()
{
    return illuminants().f[11];
}

} // namespace IlluminantSpectra

namespace StandardWhitePoints {

// These return a named white point, not a spectrum. The function names repeat those of spectral
// tables used above, but the enclosing namespace keeps the two apart.
Illuminant const &illuminantA()
{
    return whitePoint(WhiteA);
}
Illuminant const &illuminantB()
{
    return whitePoint(WhiteB);
}
Illuminant const &illuminantC()
{
    return whitePoint(WhiteC);
}
Illuminant const &illuminantD50()
{
    return whitePoint(WhiteD50);
}
Illuminant const &illuminantD55()
{
    return whitePoint(WhiteD55);
}
Illuminant const &illuminantD65()
{
    return whitePoint(WhiteD65);
}
Illuminant const &illuminantD75()
{
    return whitePoint(WhiteD75);
}
// Both coordinates are 0.3333, which leaves z at about 0.3334, so X, Y and Z are nearly but not
// exactly equal. Test against this white with a tolerance.
Illuminant const &illuminantE()
{
    return whitePoint(WhiteE);
}
// Like E, this white has only a chromaticity here; IlluminantSpectra offers no curve for either.
Illuminant const &kelvin9300()
{
    return whitePoint(White9300K);
}

} // namespace StandardWhitePoints

} // namespace Spectrane
