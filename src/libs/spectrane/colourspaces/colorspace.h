/*
 * Pairs three doubles with a tag for the space they are in, and is copied as a plain value.
 * Nothing is converted or checked, so the caller must pick the tag that fits the numbers; a
 * default object is all zeros, tagged Unknown.
 */
#pragma once

#include <QtGlobal>

namespace Spectrane {

// Three components of a colour together with the space they belong to.
class ColorSpace
{
public:
    enum ColorSpaceType : qint32 {
        Unknown = 0,
        XYZ = 1,
        Yxy = 2,
        Lab = 3,
        Luv = 4,
        LinearRGB = 5,
        EncodedRGB = 6
    };

    ColorSpace() = default;
    ColorSpace(double a, double b, double c, ColorSpaceType type)
        : m_a(a)
        , m_b(b)
        , m_c(c)
        , m_type(type)
    { }
    ColorSpace(ColorSpace const &other) = default;
    ColorSpace &operator=(ColorSpace const &other) = default;

private:
    [[maybe_unused]] double m_a = 0.0;
    [[maybe_unused]] double m_b = 0.0;
    [[maybe_unused]] double m_c = 0.0;
    [[maybe_unused]] ColorSpaceType m_type = Unknown;
};

} // namespace Spectrane
