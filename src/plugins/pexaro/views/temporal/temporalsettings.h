#pragma once

#include "../viewsnamespace.h"

#include <QMetaType>

namespace PEXARO_VIEWS_NAMESPACE {

// The settings of the flicker and response-time charts; the values are the
// button identifiers of their panels and what the views store.
enum TemporalDomain { TimeDomain = 0, FrequencyDomain = 1 };
enum TemporalMode { SingleMode = 0, MultipleMode = 1 };
enum TemporalAxisScale { AutoScale = 0, NormalizedScale = 1, CustomScale = 2 };

} // namespace PEXARO_VIEWS_NAMESPACE

Q_DECLARE_METATYPE(PEXARO_VIEWS_NAMESPACE::TemporalDomain)
Q_DECLARE_METATYPE(PEXARO_VIEWS_NAMESPACE::TemporalMode)
Q_DECLARE_METATYPE(PEXARO_VIEWS_NAMESPACE::TemporalAxisScale)
