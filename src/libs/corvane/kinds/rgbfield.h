#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/colourspaces/colorprofile.h>

namespace Application {

// The RGB values of the measurement's reading (CIE 1931 observer) under the
// colour profile its owner sets: R, G, B, their 8-bit and 16-bit codes
// relative to the profile's white (clamped; a zero white component gives
// 0), the opaque colour 0xFFrrggbb as an unsigned number, and the three
// 16-bit codes as "%04x%04x%04x" text (a packed 48-bit number when not
// formatted). Without a valid profile the field gives nothing. The
// programs' field classes derive from it and say whether a reading of
// all-zero values (black) is one to show.
class RGBField : public MeasurementDataField
{
    Q_OBJECT

public:
    enum RGBDataType : int {
        R = 0,
        G = 1,
        B = 2,
        R8 = 3,
        G8 = 4,
        B8 = 5,
        RGB8 = 6,
        R16 = 7,
        G16 = 8,
        B16 = 9,
        RGB16 = 10
    };

    RGBField(RGBDataType type, bool emptyReadingCounts, int id, QString const &name,
             QString const &header, QString const &group, double scale, QString const &format,
             bool showInMenu, bool autoShow, bool visible);
    ~RGBField() override;

    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;

    Spectrane::ColorProfile colorProfile() const { return m_profile; }
    // Takes a profile that differs from the field's; signals nothing, the
    // owner refreshes the column.
    void setColorProfile(Spectrane::ColorProfile const &profile);
    void updateTooltip();

private:
    bool tristimulusOf(IMeasurementPtr const &measurement, Spectrane::Tristimulus &out) const;

    RGBDataType m_type;
    bool m_emptyReadingCounts;
    Spectrane::ColorProfile m_profile;
};

} // namespace Application
