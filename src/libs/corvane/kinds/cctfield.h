#pragma once

#include <corvane/kinds/observedtristimulusfield.h>

namespace Application {

// The correlated colour temperature (K), its reciprocal (mired) or the
// signed distance from the Planckian locus in the CIE 1960 uv diagram, of
// the measurement's reading (CIE 1931 observer). The text puts the value
// into the field's format with 0, 1 or 4 decimals; the scale is not used.
// The programs' field classes derive from it and say what they do
// differently.
class CCTField : public ObservedTristimulusField
{
    Q_OBJECT

public:
    enum CCTFieldType : int { CCT = 0, MK = 1, UVDeviation = 2 };

    CCTField(CCTFieldType type, Form const &form, int id, QString const &name,
             QString const &header, QString const &group, double scale, QString const &format,
             bool showInMenu, bool autoShow, bool visible);
    ~CCTField() override;

    bool supportsUserFormatting() const override;
    bool supportsColorMatchingFunction() const override;

protected:
    bool need(TristimulusNeed &need) const override;
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const override;

private:
    CCTFieldType m_type;
};

} // namespace Application
