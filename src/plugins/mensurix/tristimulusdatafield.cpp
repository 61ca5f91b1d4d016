/*
 * Fixes the four behaviour flags of the shared tristimulus field for this kind and adds no logic
 * of its own.
 */
#include "tristimulusdatafield.h"

namespace Measurements {

// Form is filled by position: two flags swapped here would still compile but change the behaviour.
// The other arguments go to the base as given.
TristimulusDataField::TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                                           QString const &header, QString const &group,
                                           double scale, QString const &format, bool showInMenu,
                                           bool autoShow, bool visible)
    : TristimulusField(type,
                       Form { /*followsColorMatchingFunction*/ false,
                              /*tenDegreeNeedsTwoDegree*/ true, /*nonFiniteShowsNothing*/ true,
                              /*readingWithoutSpectrum*/ true },
                       id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

TristimulusDataField::~TristimulusDataField() = default;

} // namespace Measurements
