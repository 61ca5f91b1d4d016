#pragma once

#include <corvane/model/datafieldcatalogue.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>

#include <QHash>
#include <QList>

#include <array>

namespace Application {

// What kind of field object a program makes for a quantity; each program
// supplies its own maker of each kind.
enum class DataFieldKind {
    Text,
    Numeric,
    DateTime,
    PhotometricQuantity,
    IntegratedRadiometric,
    PhotonRadiometric,
    Photometry,
    Radiometry,
    Contrast,
    Tristimulus,
    Chromaticity,
    ColourTemperature,
    RGB,
    DominantWavelength,
    CRI,
    Temporal,
    LSpace,
    Gamma,
    Count
};

// How a quantity's field is made: its id (DataFieldId), its kind and the
// kind's own type number for it.
struct DataFieldRow
{
    int id;
    DataFieldKind kind;
    int type;
};

using DataFieldMaker = MeasurementDataField *(*)(DataFieldRow const &, DataFieldEntry const &);
// A program's maker of each kind, in the order of DataFieldKind.
using DataFieldMakers = std::array<DataFieldMaker, std::size_t(DataFieldKind::Count)>;

// Makes the field of every quantity with the program's makers, named and
// shown by its entry (its tool tip set where the entry gives one): every
// field by its id, and the list of them in the order of the workspace's
// columns, the two combined RGB texts last.
void makeDataFields(DataFieldMakers const &makers, DataFieldEntry (*entryOf)(int),
                    QHash<int, MeasurementDataFieldPtr> &fields,
                    QList<MeasurementDataFieldPtr> &ordered);

// The formatter's function for a reading's settings or identity (text or
// number); null for any other quantity.
template<class Formatter> DataFieldFormatter settingsFormatter(int id)
{
    namespace Id = DataFieldId;
    switch (id) {
    case Id::MeasurementType:
        return &Formatter::measurementType;
    case Id::Identifier:
        return &Formatter::identifer;
    case Id::Model:
        return &Formatter::model;
    case Id::Accessory:
        return &Formatter::accessory;
    case Id::Aperture:
        return &Formatter::aperture;
    case Id::ExposureTime:
        return &Formatter::exposureTime;
    case Id::Range:
        return &Formatter::range;
    case Id::Speed:
        return &Formatter::speed;
    case Id::Sync:
        return &Formatter::sync;
    case Id::TemperatureCentigrade:
        return &Formatter::temperatureInCentigrade;
    case Id::TemperatureFahrenheit:
        return &Formatter::temperatureInFahrenheit;
    case Id::MeterEmulation:
        return &Formatter::meterEmulation;
    default:
        return nullptr;
    }
}

// A new Field of the leading arguments then the entry's names, format and
// where it is offered.
template<class Field, class... Leading>
MeasurementDataField *madeField(DataFieldEntry const &e, Leading... leading)
{
    return new Field(leading..., e.id, e.name, e.headerText, e.group, e.factor, e.format,
                     (e.attributes & MeasurementDataField::ShowInMenu) != 0,
                     (e.attributes & MeasurementDataField::AutoShow) != 0,
                     (e.attributes & MeasurementDataField::Visible) != 0);
}

// A field whose constructor takes the row's type as TypeArg first.
template<class Field, class TypeArg>
MeasurementDataField *typedField(DataFieldRow const &row, DataFieldEntry const &e)
{
    return madeField<Field>(e, TypeArg(row.type));
}

// A field whose constructor takes only the entry.
template<class Field>
MeasurementDataField *plainField(DataFieldRow const &, DataFieldEntry const &e)
{
    return madeField<Field>(e);
}

// A text or numeric field computed by the formatter's function for the row.
template<class Field, class Formatter>
MeasurementDataField *settingsField(DataFieldRow const &row, DataFieldEntry const &e)
{
    return madeField<Field>(e, settingsFormatter<Formatter>(row.id));
}

} // namespace Application
