#pragma once

#include <corvane/kinds/observedtristimulusfield.h>

namespace Application {

// A chromaticity coordinate of the measurement's reading: x, y, u, v, u',
// v' (CIE 1931 observer) or x10, y10 (CIE 1964). The kinds 2, 5, 8 and 11
// stand for no coordinate and never give a value. The text has 4 decimals,
// 8 under "Extended Precision". The programs' field classes derive from it
// and say what they do differently.
class ChromaticityField : public ObservedTristimulusField
{
    Q_OBJECT

public:
    enum CIEFieldType : int {
        CIEx = 0,
        CIEy = 1,
        CIEz = 2,
        CIEu = 3,
        CIEv = 4,
        CIEw = 5,
        CIEup = 6,
        CIEvp = 7,
        CIEwp = 8,
        CIEx10 = 9,
        CIEy10 = 10,
        CIEz10 = 11
    };

    ChromaticityField(CIEFieldType type, Form const &form, int id, QString const &name,
                      QString const &header, QString const &group, double scale,
                      QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~ChromaticityField() override;

    MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool supportsColorMatchingFunction() const override;

    // The coordinate times the scale, as a number or as text.
    QVariant formatData(double value, bool formatted) const;

    CIEFieldType fieldType() const { return m_type; }

protected:
    bool need(TristimulusNeed &need) const override;
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const override;

private:
    CIEFieldType m_type;
};

} // namespace Application
