#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QPointF>

namespace Application {

// The dominant (or complementary) wavelength in nm, or the excitation
// purity, of the measurement's reading (CIE 1931 observer) against the white
// point the owner sets; nothing until a white point is set. A complementary
// wavelength is given as a negative number and marked "[C]" in its text,
// even unformatted (six significant digits there), so that the data logs
// carry the mark. The scale is not used. The programs' field classes derive
// from it and say what they show differently.
class DominantWavelengthField : public MeasurementDataField
{
    Q_OBJECT

public:
    enum DominantWavelengthType : int { Wavelength = 0, Purity = 1 };

    // What the two programs' fields do differently.
    struct Form
    {
        // The wavelength field's tool tip, with %1 the white point's name and
        // %2, %3 its x and y.
        QString tooltip;
        // Whether a reading of all-zero tristimulus values is one to work on.
        bool emptyReadingCounts = false;
        // Whether a value that is not finite shows nothing.
        bool nonFiniteShowsNothing = false;
    };

    DominantWavelengthField(DominantWavelengthType type, Form const &form, int id,
                            QString const &name, QString const &header, QString const &group,
                            double scale, QString const &format, bool showInMenu, bool autoShow,
                            bool visible);
    ~DominantWavelengthField() override;

    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;

    Spectrane::Tristimulus illuminant() const { return m_illuminant; }
    void setIlluminant(Spectrane::Tristimulus const &illuminant);
    // The wavelength field's tool tip names the white point.
    void updateTooltip();

private:
    bool sampleOf(IMeasurementPtr const &measurement, QPointF &xy) const;
    QVariant number(double value, bool formatted) const;

    DominantWavelengthType m_type;
    Form m_form;
    Spectrane::Tristimulus m_illuminant;
};

} // namespace Application
