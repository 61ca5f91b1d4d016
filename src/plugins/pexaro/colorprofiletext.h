#pragma once

// The chromaticities of a colour profile as the COLOR PROFILES list and the
// RGB colour-profile property show them: x of red, green, blue and white on
// one line, their y on the next, each as a typed number is shown.

#include <numbers/typednumber.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QPointF>
#include <QString>

namespace Pexaro {

inline QString colorProfileChromaticities(Spectrane::ColorProfile const &profile)
{
    QString text = QStringLiteral(
        "<b>x<sub>R</sub></b>: %1 <b>x<sub>G</sub></b>: %3 <b>x<sub>B</sub></b>: %5 "
        "<b>x<sub>W</sub></b>: %7<br><b>y<sub>R</sub></b>: %2 <b>y<sub>G</sub></b>: %4 "
        "<b>y<sub>B</sub></b>: %6 <b>y<sub>W</sub></b>: %8");
    for (QPointF const &xy : { profile.red().CIExy(), profile.green().CIExy(),
                               profile.blue().CIExy(), profile.white().CIExy() }) {
        text = text.arg(Numbers::TypedNumber::numberText(xy.x(), 'f', 4))
                   .arg(Numbers::TypedNumber::numberText(xy.y(), 'f', 4));
    }
    return text;
}

} // namespace Pexaro
