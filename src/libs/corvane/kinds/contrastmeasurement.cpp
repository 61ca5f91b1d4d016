/*
 * Hands the dark and light readings to contrastFigure() together with the figure wanted. No result
 * is stored, so each call reflects the readings the slots hold at that moment. Every figure comes
 * in two forms, one for a matching function named by type and one for a function object supplied
 * by the caller.
 */
#include "contrastmeasurement.h"

#include <corvane/model/readingresults.h>

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const contrastId = static_cast<Application::MeasurementTypeId>(5);
using Application::ContrastFigure;
} // namespace

ContrastMeasurement::ContrastMeasurement()
    : ReadingPairMeasurement(contrastId, 2, ReadingRule::Any)
{ }

// Delegates first, so that the base has its two slots before the setters fill them.
ContrastMeasurement::ContrastMeasurement(Meter::IReadingPtr dark, Meter::IReadingPtr light)
    : ContrastMeasurement()
{
    setDark(dark);
    setLight(light);
}

ContrastMeasurement::~ContrastMeasurement() = default;

// Dark goes before light in the call. With Y(dark) = 50 and Y(light) = 200 the ratio is 200 / 50 =
// 4.
double ContrastMeasurement::contrastRatio(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::ContrastRatio, dark(), light(), type);
}

double
ContrastMeasurement::contrastRatio(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::ContrastRatio, dark(), light(), function);
}

// For the same 50 and 200: (200 - 50) / 200 x 100 = 75.
double ContrastMeasurement::rasterModulation(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::RasterModulation, dark(), light(), type);
}

double ContrastMeasurement::rasterModulation(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::RasterModulation, dark(), light(), function);
}

// Divides by the sum instead of the light value: (200 - 50) / 250 x 100 = 60.
double ContrastMeasurement::depthOfModulation(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::DepthOfModulation, dark(), light(), type);
}

double ContrastMeasurement::depthOfModulation(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::DepthOfModulation, dark(), light(),
                                       function);
}

// The labels stand in slot order, which dark() and light() of the type rely on when they read
// slots 0 and 1.
ContrastMeasurementType::ContrastMeasurementType(QObject *parent)
    : ReadingPairMeasurementType(parent, contrastId,
                                 { QStringLiteral("Dark"), QStringLiteral("Light") })
{ }

ContrastMeasurementType::~ContrastMeasurementType() = default;

} // namespace Kinds
} // namespace Application
