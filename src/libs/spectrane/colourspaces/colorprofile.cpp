/*
 * Builds, checks, compares and stores RGB colour space definitions. The constructors that take
 * chromaticities convert them to tristimulus values and end in the one that takes four colours;
 * their variants with gamma and companding set these afterwards. Equality rests on isSimilar(),
 * and the data stream form wraps the variant form, so a new field has to be added to the
 * comparison and to both variant operators to be compared and stored.
 */
#include "colorprofile.h"

#include <QDataStream>
#include <QVariant>

#include <cmath>

namespace Spectrane {

namespace {

bool isFull(Tristimulus const &t)
{
    // A luminance-only value has no chromaticity, so it does not count as full even when its Y is
    // non-zero.
    return !t.isEmpty() && t.isTristimulus();
}

// Gammas compare fuzzily after a shift by one, so that values near zero
// compare sensibly too.
bool sameGamma(double a, double b)
{
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}

} // namespace

ColorProfile::ColorProfile() = default;

ColorProfile::ColorProfile(ColorProfile const &other) = default;

ColorProfile::ColorProfile(QString const &name, ColorProfile const &other)
    : ColorProfile(other)
{
    // Description, colours, gamma and companding come from the other profile; only the name is
    // replaced.
    m_name = name;
}

ColorProfile::ColorProfile(QString const &name, Tristimulus const &red, Tristimulus const &green,
                           Tristimulus const &blue, Tristimulus const &white)
    : m_name(name)
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_white(white)
{ }

ColorProfile::ColorProfile(QString const &name, Tristimulus const &red, Tristimulus const &green,
                           Tristimulus const &blue, Tristimulus const &white, double gamma,
                           Companding companding)
    : m_name(name)
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_white(white)
    , m_gamma(gamma)
    , m_companding(companding)
{ }

// No luminances are given, so all four colours are converted with Y = 1; the primaries therefore
// describe chromaticity only and not their shares of the white.
ColorProfile::ColorProfile(QString const &name, double xr, double yr, double xg, double yg,
                           double xb, double yb, double xw, double yw)
    : ColorProfile(name, Tristimulus::fromYxy(1.0, xr, yr), Tristimulus::fromYxy(1.0, xg, yg),
                   Tristimulus::fromYxy(1.0, xb, yb), Tristimulus::fromYxy(1.0, xw, yw))
{ }

ColorProfile::ColorProfile(QString const &name, double xr, double yr, double xg, double yg,
                           double xb, double yb, double xw, double yw, double gamma,
                           Companding companding)
    : ColorProfile(name, xr, yr, xg, yg, xb, yb, xw, yw)
{
    // A delegating constructor cannot list member initialisers, so these replace the defaults 1.0
    // and None in the body.
    m_gamma = gamma;
    m_companding = companding;
}

ColorProfile::ColorProfile(QString const &name, double xr, double yr, double Yr, double xg,
                           double yg, double Yg, double xb, double yb, double Yb, double xw,
                           double yw, double Yw)
    : ColorProfile(name, Tristimulus::fromYxy(Yr, xr, yr), Tristimulus::fromYxy(Yg, xg, yg),
                   Tristimulus::fromYxy(Yb, xb, yb), Tristimulus::fromYxy(Yw, xw, yw))
{ }

ColorProfile::ColorProfile(QString const &name, double xr, double yr, double Yr, double xg,
                           double yg, double Yg, double xb, double yb, double Yb, double xw,
                           double yw, double Yw, double gamma, Companding companding)
    : ColorProfile(name, xr, yr, Yr, xg, yg, Yg, xb, yb, Yb, xw, yw, Yw)
{
    m_gamma = gamma;
    m_companding = companding;
}

ColorProfile &ColorProfile::operator=(ColorProfile const &other) = default;

ColorProfile::~ColorProfile() = default;

// Gamma and companding are left out, so a profile with only these set still counts as empty.
bool ColorProfile::isEmpty() const
{
    return m_name.isEmpty() && m_description.isEmpty() && m_red.isEmpty() && m_green.isEmpty()
        && m_blue.isEmpty() && m_white.isEmpty();
}

bool ColorProfile::isValid() const
{
    return !m_name.isEmpty() && isFull(m_red) && isFull(m_green) && isFull(m_blue)
        && isFull(m_white);
}

bool ColorProfile::isGamutEmpty() const
{
    return m_red.isEmpty() && m_green.isEmpty() && m_blue.isEmpty();
}

bool ColorProfile::isGamutValid() const
{
    return isFull(m_red) && isFull(m_green) && isFull(m_blue);
}

bool ColorProfile::isSimilar(ColorProfile const &other) const
{
    // Colours compare with the fuzzy Tristimulus equality, which ignores the luminance-only mark.
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue
        && m_white == other.m_white && sameGamma(m_gamma, other.m_gamma)
        && m_companding == other.m_companding;
}

bool ColorProfile::operator==(ColorProfile const &other) const
{
    return m_name == other.m_name && m_description == other.m_description && isSimilar(other);
}

bool ColorProfile::operator!=(ColorProfile const &other) const
{
    return !(*this == other);
}

QVariant &operator<<(QVariant &variant, ColorProfile const &profile)
{
    // Each colour becomes a nested map of its own, so the component keys of the four colours
    // cannot collide.
    auto colour = [](Tristimulus const &t) {
        QVariant v;
        v << t;
        return v;
    };
    QVariantMap map;
    map.insert(QStringLiteral("Name"), profile.name());
    map.insert(QStringLiteral("Description"), profile.description());
    map.insert(QStringLiteral("Red"), colour(profile.red()));
    map.insert(QStringLiteral("Green"), colour(profile.green()));
    map.insert(QStringLiteral("Blue"), colour(profile.blue()));
    map.insert(QStringLiteral("White"), colour(profile.white()));
    map.insert(QStringLiteral("Gamma"), profile.gamma());
    // Only the low eight bits are kept, as a signed number: -1 is masked to 0xff and stored as -1
    // again, and the enumerators 0 to 2 stay as they are.
    map.insert(QStringLiteral("Companding"),
               QVariant::fromValue<signed char>(static_cast<signed char>(
                   static_cast<quint8>(static_cast<quint32>(profile.companding()) & 0xff))));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, ColorProfile &profile)
{
    QVariantMap const map = variant.toMap();
    profile.setName(map.value(QStringLiteral("Name")).toString());
    profile.setDescription(map.value(QStringLiteral("Description")).toString());
    auto colour = [&map](char const *key) {
        // Starting from a fresh colour means that a missing entry gives an empty one, and that
        // absent attributes are not taken over from the profile's old colour.
        Tristimulus t;
        map.value(QLatin1String(key)) >> t;
        return t;
    };
    profile.setRed(colour("Red"));
    profile.setGreen(colour("Green"));
    profile.setBlue(colour("Blue"));
    profile.setWhite(colour("White"));
    auto const gamma = map.constFind(QStringLiteral("Gamma"));
    // A missing gamma keeps the profile's present value, while one that is not a number becomes 0.
    if (gamma != map.constEnd()) {
        bool ok = false;
        double const value = gamma.value().toDouble(&ok);
        profile.setGamma(ok ? value : 0.0);
    }
    auto const companding = map.constFind(QStringLiteral("Companding"));
    if (companding != map.constEnd()) {
        QVariant v = companding.value();
        int value = 0;
        if (v.convert(QMetaType::SChar))
            value = v.value<signed char>();
        // Numbers other than the enumerators are kept too; the enum's fixed underlying type makes
        // the cast valid. A value that cannot be converted arrives here as 0, that is None.
        profile.setCompanding(static_cast<ColorProfile::Companding>(value));
    }
    return variant;
}

QDataStream &operator<<(QDataStream &stream, ColorProfile const &profile)
{
    QVariant variant;
    variant << profile;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, ColorProfile &profile)
{
    QVariant variant;
    // The profile is overwritten even when nothing usable was read: an empty variant clears the
    // name, description and colours but leaves gamma and companding as they were.
    stream >> variant;
    variant >> profile;
    return stream;
}

} // namespace Spectrane
