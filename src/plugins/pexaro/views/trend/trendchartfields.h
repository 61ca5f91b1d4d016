#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/measurementchartfield.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <QList>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Y of a colorimeter reading taken in the field's accessory photometric
// mode, times the factor; nothing for readings in any other mode.
class PhotometricChartField : public Application::MeasurementChartField
{
    Q_OBJECT

public:
    PhotometricChartField(int photometricType, int id, QString const &name, QString const &title,
                          double factor);
    QVariant data(Application::IMeasurementPtr measurement) const override;

private:
    int m_type;
};

// A flicker quantity of the measurement's light-level series, analysed with
// the filter the view hands on (no frequency override, 120 Hz search).
class FlickerChartField : public Application::MeasurementChartField
{
    Q_OBJECT

public:
    enum Kind { FlickerFrequency = 7, FlickerLevel = 8, PercentFlicker = 9 };

    FlickerChartField(Kind kind, int id, QString const &name, QString const &title);
    QVariant data(Application::IMeasurementPtr measurement) const override;

    Spectrane::DigitalFilterPtr filter() const { return m_filter; }
    void setFilter(Spectrane::DigitalFilterPtr filter) { m_filter = filter; }

private:
    Kind m_kind;
    Spectrane::DigitalFilterPtr m_filter;
};

// The nineteen quantities the Trend view offers, in the order of its box.
QList<Application::MeasurementChartFieldPtr> trendChartFields();

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
