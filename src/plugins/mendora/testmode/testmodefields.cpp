// The Test mode's data fields: the 95 of the catalogue, 46 of them the
// columns of its measurement model.

#include "testmode.h"
#include "testmodeprivate.h"

#include <graphyx/measurementdataformatter.h>

#include <mensurix/colorimetrydatafield.h>
#include <mensurix/contrastfield.h>
#include <mensurix/crifield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/integratedradiometricquantitydatafield.h>
#include <mensurix/lspacedatafield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/photometrydatafield.h>
#include <mensurix/photonradiometricquantitydatafield.h>
#include <mensurix/radiometrydatafield.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/temporaldatafield.h>

#include <corvane/model/datafieldid.h>
#include <corvane/model/datafieldrows.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>

namespace Calibrator {

namespace {

using TestFormatter = Measurements::MeasurementDataFormatter;
namespace TestFieldId = Application::DataFieldId;

// The mode shows chromaticities and colour temperatures as plain numbers
// of its formatter.
Application::DataFieldFormatter chromaticityFormatter(int id)
{
    // Each chromaticity or colour temperature id is paired here with the static formatter that
    // computes and prints it. An id without a case gives a null formatter, which
    // chromaticityNumber hands on to madeField unchanged, so a further id routed through that
    // maker needs a case of its own.
    switch (id) {
    case TestFieldId::CIEx:
        return &TestFormatter::CIEx;
    case TestFieldId::CIEy:
        return &TestFormatter::CIEy;
    case TestFieldId::CIEx10:
        return &TestFormatter::CIEx10Degree;
    case TestFieldId::CIEy10:
        return &TestFormatter::CIEy10Degree;
    case TestFieldId::CIEu:
        return &TestFormatter::CIEu;
    case TestFieldId::CIEv:
        return &TestFormatter::CIEv;
    case TestFieldId::CIEuPrime:
        return &TestFormatter::CIEup;
    case TestFieldId::CIEvPrime:
        return &TestFormatter::CIEvp;
    // The three temperature columns come from one measurement but print different quantities:
    // k_CCT gives kelvin and mk_CCT a million divided by it. A CCT of 6498 K therefore reads 153.9
    // in the reciprocal column.
    case TestFieldId::CCT:
        return &TestFormatter::k_CCT;
    case TestFieldId::ReciprocalCCT:
        return &TestFormatter::mk_CCT;
    case TestFieldId::UVDeviation:
        return &TestFormatter::dev_CCT;
    default:
        return nullptr;
    }
}

// Stands in two neighbouring slots of the makers table. It finds its formatter by the row's id,
// where the typedField makers are bound to a type enumeration instead, so both kinds of row can
// share the one function.
Application::MeasurementDataField *chromaticityNumber(Application::DataFieldRow const &row,
                                                      Application::DataFieldEntry const &e)
{
    return Application::madeField<Application::MeasurementNumericDataField>(
        e, chromaticityFormatter(row.id));
}

using namespace Measurements;
using Application::plainField;
using Application::settingsField;
using Application::typedField;

// The mode's maker of each kind of field.
Application::DataFieldMakers const makers = {
    &settingsField<Application::MeasurementTextDataField, TestFormatter>,
    &settingsField<Application::MeasurementNumericDataField, TestFormatter>,
    &plainField<DateTimeDataField>,
    &typedField<PhotometricQuantityDataField, Spectrane::PhotometricType>,
    &typedField<IntegratedRadiometricQuantityDataField, Spectrane::RadiometricType>,
    &typedField<PhotonRadiometricQuantityDataField, Spectrane::RadiometricType>,
    &typedField<PhotometryDataField, PhotometryDataField::PhotometryFieldType>,
    &typedField<RadiometryDataField, RadiometryDataField::RadiometryFieldType>,
    &typedField<ContrastField, ContrastField::ContrastFieldType>,
    &typedField<ColorimetryDataField, ColorimetryDataField::ColorimetryFieldType>,
    &chromaticityNumber,
    &chromaticityNumber,
    &typedField<RGBDataField, RGBDataField::RGBDataType>,
    &typedField<DominantWavelengthDataField, DominantWavelengthDataField::DominantWavelengthType>,
    &typedField<CRIField, CRIField::CRIDataType>,
    &typedField<TemporalDataField, TemporalDataField::TemporalDataType>,
    &typedField<LSpaceDataField, LSpaceDataField::LSpaceDataType>,
    &typedField<GammaDataField, GammaDataField::GammaDataType>,
};

// Where the mode shows a field otherwise than the catalogue: the
// chromaticity temperatures offered in its column menu, and the tool tips
// it has always shown.
Application::DataFieldEntry testFieldEntry(int id)
{
    namespace Id = TestFieldId;
    // The entry is a local copy that the switch may alter before it is returned; ids without a
    // case come back just as the catalogue gives them.
    Application::DataFieldEntry entry = Application::dataFieldEntry(id);
    // Opens the html and nobr tags only. The closing html tag is part of each body passed in, so a
    // new tool tip has to bring its own.
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    case Id::CCT:
    case Id::ReciprocalCCT:
    case Id::UVDeviation:
        // The bit is added with an OR so that the other attributes from the catalogue survive. A
        // plain assignment would drop them, and with them whatever else the entry says about the
        // column.
        entry.attributes |= Application::MeasurementDataField::ShowInMenu;
        break;
    case Id::PhotometricOpticalDensity:
        entry.tooltipText
            = html("Photometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
        break;
    case Id::RadiometricOpticalDensity:
        entry.tooltipText
            = html("Radiometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
        break;
    case Id::DepthOfModulation:
        entry.tooltipText = html("Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                                 "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>");
        break;
    default:
        break;
    }
    return entry;
}

// The model's columns, in this order.
int const testModeColumnIds[] = {
    TestFieldId::MeasurementType,
    TestFieldId::Identifier,
    TestFieldId::Model,
    TestFieldId::TimeStamp,
    TestFieldId::Accessory,
    TestFieldId::Aperture,
    TestFieldId::ExposureTime,
    TestFieldId::Speed,
    TestFieldId::Range,
    TestFieldId::Sync,
    TestFieldId::TemperatureCentigrade,
    TestFieldId::TemperatureFahrenheit,
    TestFieldId::MeterEmulation,
    TestFieldId::LuminanceNits,
    TestFieldId::LuminanceFootLamberts,
    TestFieldId::IlluminanceLux,
    TestFieldId::IlluminanceFootCandles,
    TestFieldId::LuminousIntensityCandelas,
    TestFieldId::LuminousIntensityMillicandelas,
    TestFieldId::LuminousFluxLumens,
    TestFieldId::LuminousFluxCandelas,
    TestFieldId::Radiance,
    TestFieldId::PhotonRadiance,
    TestFieldId::Irradiance,
    TestFieldId::PhotonIrradiance,
    TestFieldId::RadiantIntensity,
    TestFieldId::PhotonRadiantIntensity,
    TestFieldId::RadiantFlux,
    TestFieldId::PhotonRadiantFlux,
    TestFieldId::X,
    TestFieldId::Y,
    TestFieldId::Z,
    TestFieldId::X10,
    TestFieldId::Y10,
    TestFieldId::Z10,
    TestFieldId::CIEx,
    TestFieldId::CIEy,
    TestFieldId::CIEx10,
    TestFieldId::CIEy10,
    TestFieldId::CIEu,
    TestFieldId::CIEv,
    TestFieldId::CIEuPrime,
    TestFieldId::CIEvPrime,
    TestFieldId::CCT,
    TestFieldId::ReciprocalCCT,
    TestFieldId::UVDeviation,
};

} // namespace

// Makes the fields and then hands the model its columns. It writes to d->model without a check, so
// the model must exist before this is called. Fields left out of testModeColumnIds can still be
// reached by id through d->fields.
void TestMode::createFields()
{
    // Takes the made fields as a list, while d->fields takes them by id. The columns are picked
    // from the latter, because their order differs from the order of the ids.
    QList<Application::MeasurementDataFieldPtr> all;
    Application::makeDataFields(makers, &testFieldEntry, d->fields, all);
    QList<Application::MeasurementDataFieldPtr> columns;
    // The fields must already be made here, since value() answers an id that is not in the hash
    // with a null pointer and that would go to the model as a column. The order of the table is
    // kept: Speed, id 106, lands ahead of Range, id 8.
    for (int id : testModeColumnIds)
        columns.append(d->fields.value(id));
    // The model receives the same field objects that d->fields holds, so a field made visible
    // through the hash is also visible among the model's columns.
    d->model->setFields(columns);
}

} // namespace Calibrator
