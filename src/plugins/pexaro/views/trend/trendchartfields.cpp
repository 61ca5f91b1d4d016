/*
 * Defines the quantities a trend chart can plot and builds them as one ordered list. A field turns
 * a measurement into a number, or into an invalid QVariant that the chart treats as a gap.
 * Photometric fields scale Y when the reading's photometric mode matches their type, flicker
 * fields ask the measurement for temporal data through the filter they hold, and the rest delegate
 * to ReadingFormatter functions.
 */
#include "trendchartfields.h"

#include "../common/readingformatter.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/photometricunits.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QCoreApplication>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;
namespace Internal {

namespace {

// A QVariant holding NaN or infinity would still count as valid, so such results are turned into
// an invalid one here and become gaps.
QVariant trendChartFinite(double value)
{
    return std::isfinite(value) ? QVariant(value) : QVariant();
}

} // namespace

// The type is compared with the reading's photometric mode in data(). The factor converts from the
// base unit of that mode, for example 1000 from candelas to millicandelas.
PhotometricChartField::PhotometricChartField(int photometricType, int id, QString const &name,
                                             QString const &title, double factor)
    : Application::MeasurementChartField(id, name, title, factor, QString(), true)
    , m_type(photometricType)
{ }

QVariant PhotometricChartField::data(Application::IMeasurementPtr measurement) const
{
    // qobject_cast gives null for a null pointer as well as for another class, so both end as a
    // gap.
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return QVariant();
    // The shared pointer is kept in a local because the raw colorimeter pointer below refers to
    // the same object and must not outlive it.
    Meter::IReadingPtr const reading = m->reading();
    auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    // A reading has one mode, so it can fill the fields of one type at most. In mode 1 the lux and
    // foot-candle fields can have values, while luminance, intensity and flux are gaps.
    if (!colorimeter || int(colorimeter->accessoryPhotometricMode()) != m_type)
        return QVariant();
    Spectrane::Tristimulus const t = colorimeter->tristimulus(Spectrane::CIE1931_2Degree);
    if (t.isEmpty())
        return QVariant();
    // With mode 2 and Y = 2.5, the candela field gives 2.5 and the millicandela field 2.5 * 1000 =
    // 2500.
    return trendChartFinite(t.Y() * factor());
}

// The factor is fixed at 1.0, so the flicker results are passed on unscaled.
FlickerChartField::FlickerChartField(Kind kind, int id, QString const &name, QString const &title)
    : Application::MeasurementChartField(id, name, title, 1.0, QString(), true)
    , m_kind(kind)
{ }

QVariant FlickerChartField::data(Application::IMeasurementPtr measurement) const
{
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return QVariant();
    // The current filter is passed on each call, so a filter set later applies from the next call
    // to data(). The local shared pointer keeps the result alive while the raw flicker pointer is
    // in use.
    QSharedPointer<Spectrane::Temporal> const temporal = m->temporal(m_filter, false, 120.0);
    auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(temporal.data());
    if (!flicker || flicker->isEmpty())
        return QVariant();
    switch (m_kind) {
    case FlickerFrequency:
        return trendChartFinite(flicker->flickerFrequency() * factor());
    case FlickerLevel:
        return trendChartFinite(flicker->flickerLevel() * factor());
    case PercentFlicker:
        return trendChartFinite(flicker->percentFlicker() * factor());
    }
    // Reached when the kind matches none of the cases above; it then counts as a gap.
    return QVariant();
}

// Makes new field objects on each call, so a filter set on the flicker fields of one list doesn't
// carry over to the next and has to be set again.
QList<Application::MeasurementChartFieldPtr> trendChartFields()
{
    using Application::MeasurementChartFieldPtr;
    using Application::MeasurementTextChartField;
    // Takes name and title separately because they can differ: CCT is named "CCT" but titled with
    // its unit. The two helpers below use one string for both.
    auto text = [](Application::ChartFieldFormatter formatter, int id, QString const &name,
                   QString const &title) {
        return MeasurementChartFieldPtr(
            new MeasurementTextChartField(formatter, id, name, title, 1.0, QString(), true));
    };
    auto photometric = [](int type, int id, QString const &name, double factor) {
        return MeasurementChartFieldPtr(new PhotometricChartField(type, id, name, name, factor));
    };
    auto flicker = [](FlickerChartField::Kind kind, int id, QString const &name) {
        return MeasurementChartFieldPtr(new FlickerChartField(kind, id, name, name));
    };
    // The superscript two is inserted by code point, which keeps the source text plain ASCII.
    QString const squared = QStringLiteral("Luminance (cd/m%1 = nits)").arg(QChar(0x00B2));
    // Translated when the list is built, so a list made earlier keeps the language of that moment.
    QString const cct = QCoreApplication::translate("Pexaro::TrendView", "CCT");
    // The position here is the row in the view's quantity box, and the saved view state stores
    // that row. Inserting or moving an entry therefore makes older states select another quantity:
    // with one more entry before CCT, a saved 11 would no longer mean CCT. Fields sharing a type
    // differ by factor alone, so a mode 0 reading fills both luminance rows.
    return {
        text(&ReadingFormatter::X, FieldId::X, QStringLiteral("X"), QStringLiteral("X")),
        text(&ReadingFormatter::Y, FieldId::Y, QStringLiteral("Y"), QStringLiteral("Y")),
        text(&ReadingFormatter::Z, FieldId::Z, QStringLiteral("Z"), QStringLiteral("Z")),
        photometric(0, FieldId::LuminanceNits, squared, 1.0),
        photometric(0, FieldId::LuminanceFootLamberts, QStringLiteral("Luminance (fL)"),
                    Spectrane::footLambertsPerCandelaPerSquareMetre),
        photometric(1, FieldId::IlluminanceLux, QStringLiteral("Illuminance (lux)"), 1.0),
        photometric(1, FieldId::IlluminanceFootCandles, QStringLiteral("Illuminance (fc)"),
                    Spectrane::footCandlesPerLux),
        photometric(2, FieldId::LuminousIntensityCandelas,
                    QStringLiteral("Luminous Intensity (candelas)"), 1.0),
        photometric(2, FieldId::LuminousIntensityMillicandelas,
                    QStringLiteral("Luminous Intensity (millicandelas)"), 1000.0),
        photometric(3, FieldId::LuminousFluxLumens, QStringLiteral("Luminous Flux (lumens)"), 1.0),
        photometric(3, FieldId::LuminousFluxCandelas, QStringLiteral("Luminous Flux (candelas)"),
                    1.0),
        text(&ReadingFormatter::k_CCT, FieldId::CCT, cct,
             QStringLiteral("CCT (%1K)").arg(QChar(0x00B0))),
        text(&ReadingFormatter::CIEx, FieldId::CIEx, QStringLiteral("x"), QStringLiteral("x")),
        text(&ReadingFormatter::CIEy, FieldId::CIEy, QStringLiteral("y"), QStringLiteral("y")),
        text(&ReadingFormatter::CIEup, FieldId::CIEuPrime, QStringLiteral("u'"),
             QStringLiteral("u'")),
        text(&ReadingFormatter::CIEvp, FieldId::CIEvPrime, QStringLiteral("v'"),
             QStringLiteral("v'")),
        flicker(FlickerChartField::PercentFlicker, FieldId::PercentFlicker,
                QStringLiteral("Percent Flicker (%)")),
        flicker(FlickerChartField::FlickerFrequency, FieldId::FlickerFrequency,
                QStringLiteral("Flicker Frequency (Hz.)")),
        flicker(FlickerChartField::FlickerLevel, FieldId::JeitaFlicker,
                QStringLiteral("JEITA Flicker (Weighted Level) dB.")),
    };
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
