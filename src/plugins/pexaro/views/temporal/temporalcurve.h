#pragma once

#include "columncurve.h"

#include <corvane/model/measurement.h>

#include <QSharedPointer>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The curve of one measurement row of a temporal chart; it keeps the
// measurement it draws.
class TemporalCurve : public ColumnCurve
{
public:
    QSharedPointer<Application::Measurement> measurement;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
