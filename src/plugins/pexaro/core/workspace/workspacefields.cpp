// The workspace's data fields: the 95 of the catalogue, 93 of them as the
// columns of the measurement tables and the data logs, in this order.

#include "workspacefields.h"

#include "../fields/analysisdatafields.h"
#include "../fields/colorimetricdatafields.h"
#include "../fields/datetimedatafield.h"
#include "../fields/measurementdataformatter.h"
#include "../fields/photometricdatafields.h"
#include "../fields/readingdatafields.h"
#include "../fields/temporaldatafield.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/datafieldrows.h>

#include <algorithm>

namespace Pexaro {

namespace {

using F = Internal::MeasurementDataFormatter;
using Application::plainField;
using Application::settingsField;
using Application::typedField;

// The workspace's maker of each kind of field.
Application::DataFieldMakers const makers = {
    &settingsField<Application::MeasurementTextDataField, F>,
    &settingsField<Application::MeasurementNumericDataField, F>,
    &plainField<DateTimeDataField>,
    &typedField<PhotometricQuantityDataField, int>,
    &typedField<IntegratedRadiometricQuantityDataField, int>,
    &typedField<PhotonRadiometricQuantityDataField, int>,
    &typedField<PhotometryDataField, PhotometryDataField::PhotometryFieldType>,
    &typedField<RadiometryDataField, RadiometryDataField::RadiometryFieldType>,
    &typedField<ContrastField, ContrastField::ContrastFieldType>,
    &typedField<TristimulusDataField, TristimulusDataField::TristimulusFieldType>,
    &typedField<CIEDataField, CIEDataField::CIEFieldType>,
    &typedField<CCTDataField, CCTDataField::CCTFieldType>,
    &typedField<RGBDataField, RGBDataField::RGBDataType>,
    &typedField<DominantWavelengthDataField, DominantWavelengthDataField::DominantWavelengthType>,
    &typedField<CRIField, int>,
    &typedField<TemporalDataField, TemporalDataField::TemporalDataType>,
    &typedField<LSpaceDataField, LSpaceDataField::LSpaceDataType>,
    &typedField<GammaDataField, GammaDataField::GammaDataType>,
};

} // namespace

// Both containers are filled in one pass over the catalogue, then only the list is thinned.
// RGB8Bit and RGB16Bit therefore stay reachable through `fields`, where the property handler looks
// them up by id to give them a new colour profile.
void Internal::makeWorkspaceFields(QHash<int, Application::MeasurementDataFieldPtr> &fields,
                                   QList<Application::MeasurementDataFieldPtr> &columns)
{
    namespace Id = Application::DataFieldId;
    // `makers` is filled by position, so its entries must keep the order in which DataFieldMakers
    // declares its members.
    Application::makeDataFields(makers, &Application::dataFieldEntry, fields, columns);
    // The combined RGB texts are fields but not columns.
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [](Application::MeasurementDataFieldPtr const &field) {
                                     // remove_if moves the kept columns forward in their order and
                                     // returns the new end; erase then cuts off the tail, without
                                     // which the list would keep its old length. A, RGB8Bit, B,
                                     // RGB16Bit, C becomes A, B, C, and the catalogue's 95 fields
                                     // leave 93 columns. The field is dereferenced without a
                                     // check, so the list must hold no null pointer here.
                                     return field->id() == Id::RGB8Bit
                                         || field->id() == Id::RGB16Bit;
                                 }),
                  columns.end());
}

} // namespace Pexaro
