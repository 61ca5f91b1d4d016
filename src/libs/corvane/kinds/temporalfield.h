#pragma once

#include <corvane/kinds/temporalkinds.h>
#include <corvane/model/measurementdatafield.h>

#include <spectrane/temporal/idigitalfilter.h>

namespace Spectrane {
class Temporal;
}

namespace Application {

// A sampling or flicker quantity of the measurement's light-level series,
// filtered and analysed with the field's filter and flicker-search
// settings, or the photometric kind of the series as text. A failed flicker
// analysis colours the flicker metrics (kinds 9 to 15) red. The programs'
// field classes derive from it and say what they show differently.
class TemporalField : public MeasurementDataField, public TemporalKinds
{
    Q_OBJECT

public:
    // What the two programs' fields do differently.
    struct Form
    {
        // The text of a photometric kind other than none (-1) and the four
        // named ones.
        QString otherPhotometricKind;
        // Whether a value that is not finite shows nothing.
        bool nonFiniteShowsNothing = false;
    };

    TemporalField(TemporalDataType type, Form const &form, int id, QString const &name,
                  QString const &header, QString const &group, double scale, QString const &format,
                  bool showInMenu, bool autoShow, bool visible);
    ~TemporalField() override;

    // Only the kinds whose text follows the style: 8, 17 and 18.
    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;
    QColor color(IMeasurementPtr measurement) const override;

    // Stored as they are; the next call uses them.
    void setFilter(Spectrane::DigitalFilterPtr filter);
    void setMaximumFlickerSearchFrequency(double frequency);
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);
    Spectrane::DigitalFilterPtr filter() const { return m_filter; }
    double maximumFlickerSearchFrequency() const { return m_maximumFrequency; }
    bool overrideMaximumFlickerSearchFrequency() const { return m_overrideFrequency; }

private:
    QSharedPointer<Spectrane::Temporal> seriesOf(IMeasurementPtr const &measurement) const;
    QString photometricName(int type) const;

    TemporalDataType m_type;
    Form m_form;
    Spectrane::DigitalFilterPtr m_filter;
    bool m_overrideFrequency = false;
    double m_maximumFrequency = 120.0;
};

} // namespace Application
