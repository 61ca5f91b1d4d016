#pragma once

#include <corvane/kinds/cctfield.h>
#include <corvane/kinds/chromaticityfield.h>
#include <corvane/kinds/tristimulusfield.h>
#include <corvane/model/measurementdatafield.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class Tristimulus;
}

namespace Pexaro {

// A chromaticity coordinate of the measurement's last reading. Types 0 to 8
// use the CIE 1931 observer, or the workspace's colour-matching function
// when one is set; types 9 to 11 the CIE 1964 observer, which alone must
// give a full value. A value that is not finite is shown as it is.
class CIEDataField : public Application::ChromaticityField
{
    Q_OBJECT

public:
    CIEDataField(CIEFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
};

// The correlated colour temperature (K), its reciprocal (MK-1) and the
// distance from the Planckian locus of the measurement's last reading,
// under the workspace's colour-matching function when one is set. A value
// that is not finite is shown as it is.
class CCTDataField : public Application::CCTField
{
    Q_OBJECT

public:
    CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
};

// X, Y or Z of the measurement's last reading, under the CIE 1931 observer
// (or the workspace's colour-matching function) or the CIE 1964 one, which
// alone must give a full value. A value that is not finite is shown as it
// is.
class TristimulusDataField : public Application::TristimulusField
{
    Q_OBJECT

public:
    TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                         QString const &title, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);
};

} // namespace Pexaro
