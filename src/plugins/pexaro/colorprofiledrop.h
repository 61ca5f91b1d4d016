#pragma once

// The one reader of dragged colour profiles, for the RGB colour-profile
// property and the chromaticity and RGB views alike (header only, so that
// the second build of the views uses it without the plug-in). A drag from
// the COLOR PROFILES list carries one Spectrane::ColorProfile written with
// its stream operator under colorProfileMimeType(); anything else dragged
// in under that name is refused here.

#include <corvane/serialization/variantcheck.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QByteArray>
#include <QDataStream>
#include <QMimeData>
#include <QPointF>
#include <QString>

#include <cmath>

namespace Pexaro {

inline QString colorProfileMimeType()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"Spectrane::ColorProfile\"");
}

namespace ColorProfileDrop {

// A profile is a few hundred bytes; more than this is not one.
int const maximumSize = 64 * 1024;

inline bool isFinite(Spectrane::Tristimulus const &t)
{
    return std::isfinite(t.X()) && std::isfinite(t.Y()) && std::isfinite(t.Z());
}

// A full colour with a chromaticity inside the diagram's triangle.
inline bool isPrimary(Spectrane::Tristimulus const &t)
{
    if (!isFinite(t) || t.isEmpty() || !t.isTristimulus())
        return false;
    QPointF const xy = t.CIExy();
    return xy.x() >= 0.0 && xy.y() > 0.0 && xy.x() + xy.y() <= 1.0 && t.Y() >= 0.0;
}

// What the property and the views can compute with: finite values, a white
// point with a positive luminance and red, green and blue that span a
// triangle.
inline bool isUsable(Spectrane::ColorProfile const &profile)
{
    Spectrane::Tristimulus const white = profile.white();
    if (!isPrimary(white) || !(white.Y() > 0.0))
        return false;
    if (!std::isfinite(profile.gamma()) || !(profile.gamma() > 0.0))
        return false;
    if (!isPrimary(profile.red()) || !isPrimary(profile.green()) || !isPrimary(profile.blue()))
        return false;
    QPointF const r = profile.red().CIExy();
    QPointF const g = profile.green().CIExy();
    QPointF const b = profile.blue().CIExy();
    double const area = (g.x() - r.x()) * (b.y() - r.y()) - (b.x() - r.x()) * (g.y() - r.y());
    return std::fabs(area) > 1e-6;
}

// Decodes the bytes of a profile drag; false, leaving `profile` as it was,
// for bytes that are not one usable profile.
inline bool decode(QByteArray const &bytes, Spectrane::ColorProfile &profile)
{
    if (bytes.isEmpty() || bytes.size() > maximumSize || !Application::isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    QVariant variant;
    stream >> variant;
    if (stream.status() != QDataStream::Ok || variant.type() != QVariant::Map)
        return false;
    Spectrane::ColorProfile decoded;
    variant >> decoded;
    if (!isUsable(decoded))
        return false;
    profile = decoded;
    return true;
}

inline bool hasProfile(QMimeData const *data)
{
    return data && data->hasFormat(colorProfileMimeType());
}

inline bool decode(QMimeData const *data, Spectrane::ColorProfile &profile)
{
    return hasProfile(data) && decode(data->data(colorProfileMimeType()), profile);
}

// The bytes a profile drag carries.
inline QByteArray encode(Spectrane::ColorProfile const &profile)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << profile;
    return bytes;
}

} // namespace ColorProfileDrop
} // namespace Pexaro
