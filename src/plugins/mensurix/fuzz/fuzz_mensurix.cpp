// Reads outside bytes as a saved object graph holding the plug-in's
// measurements and types (after Measurements::registerClasses()), and puts
// every measurement it restores through every data and chart field in
// every form and style. Nothing may crash or leak, and no formatted value
// may be a number's "nan" or "inf".

#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/colorimetrydatafield.h>
#include <mensurix/contrastfield.h>
#include <mensurix/crifield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/integratedradiometricquantitydatafield.h>
#include <mensurix/lspacedatafield.h>
#include <mensurix/photometricquantitychartfield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/photometrydatafield.h>
#include <mensurix/photonradiometricquantitydatafield.h>
#include <mensurix/radiometrydatafield.h>
#include <mensurix/registerclasses.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/temporalchartfield.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/tristimulusdatafield.h>

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/metatypes.h>
#include <corvane/model/measurement.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectralrange.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace FuzzMensurix {

using namespace Measurements;
using Application::MeasurementChartFieldPtr;
using Application::MeasurementDataFieldPtr;

// Serves as name, header, group and format alike, so any code that fills in a "%1" marker has one
// to fill.
QString const text = QStringLiteral("%1");

// Makes one field per kind from first to last, both included, with the kind also used as the id.
// The cast lets a number outside the enumeration through on purpose of the range given, so the
// callers can reach the branches for unknown kinds.
template<typename Field, typename Kind>
void addKinds(QList<MeasurementDataFieldPtr> &fields, int first, int last)
{
    for (int kind = first; kind <= last; ++kind)
        fields << MeasurementDataFieldPtr(
            new Field(Kind(kind), kind, text, text, text, 1.0, text, true, false, true));
}

QList<MeasurementDataFieldPtr> makeFields()
{
    QList<MeasurementDataFieldPtr> fields;
    addKinds<CCTDataField, CCTDataField::CCTFieldType>(fields, -1, 3);
    addKinds<CIEDataField, CIEDataField::CIEFieldType>(fields, -1, 12);
    addKinds<TristimulusDataField, TristimulusDataField::TristimulusFieldType>(fields, -1, 6);
    addKinds<ColorimetryDataField, ColorimetryDataField::ColorimetryFieldType>(fields, -1, 6);
    addKinds<RGBDataField, RGBDataField::RGBDataType>(fields, -1, 11);
    // The valid kinds run from 0 (R1) to 14 (Ra). The extra -1 and 15 reach the branch in
    // CRIField::data() that returns an empty value.
    addKinds<CRIField, CRIField::CRIDataType>(fields, -1, 15);
    addKinds<ContrastField, ContrastField::ContrastFieldType>(fields, -1, 3);
    addKinds<DominantWavelengthDataField, DominantWavelengthDataField::DominantWavelengthType>(
        fields, -1, 2);
    addKinds<GammaDataField, GammaDataField::GammaDataType>(fields, -1, 3);
    addKinds<LSpaceDataField, LSpaceDataField::LSpaceDataType>(fields, -1, 14);
    addKinds<PhotometryDataField, PhotometryDataField::PhotometryFieldType>(fields, -1, 4);
    addKinds<RadiometryDataField, RadiometryDataField::RadiometryFieldType>(fields, -1, 4);
    addKinds<IntegratedRadiometricQuantityDataField, Spectrane::RadiometricType>(fields, -1, 4);
    addKinds<PhotonRadiometricQuantityDataField, Spectrane::RadiometricType>(fields, -1, 4);
    addKinds<PhotometricQuantityDataField, Spectrane::PhotometricType>(fields, -1, 4);
    addKinds<TemporalDataField, TemporalDataField::TemporalDataType>(fields, -1, 19);
    // This class takes no kind, so addKinds() cannot build it and a single instance is enough.
    fields << MeasurementDataFieldPtr(
        new DateTimeDataField(1, text, text, text, 1.0, text, true, false, true));

    // The state a program gives its fields: a profile, a white point, a
    // reference sample of the graph's own kind is set per input below.
    Spectrane::ColorProfile profile;
    // These are the sRGB primaries with the D65 white point. Their Y values add up to the white's:
    // 21.26 + 71.52 + 7.22 = 100.
    profile.setName(QStringLiteral("sRGB"));
    profile.setRed(Spectrane::Tristimulus::fromYxy(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::Tristimulus::fromYxy(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::Tristimulus::fromYxy(7.22, 0.15, 0.06));
    profile.setWhite(Spectrane::Tristimulus::fromYxy(100.0, 0.3127, 0.3290));
    // The casts give null for fields of other classes, which are passed over. The wavelength
    // fields get the same white point as the RGB profile.
    for (MeasurementDataFieldPtr const &field : fields) {
        if (auto *rgb = qobject_cast<RGBDataField *>(field.data()))
            rgb->setColorProfile(profile);
        if (auto *wavelength = qobject_cast<DominantWavelengthDataField *>(field.data()))
            wavelength->setIlluminant(profile.white());
    }
    return fields;
}

// Chart fields have a constructor of their own with fewer arguments, hence separate loops. They
// also start at -1 to include a kind below zero.
QList<MeasurementChartFieldPtr> makeChartFields()
{
    QList<MeasurementChartFieldPtr> fields;
    for (int kind = -1; kind <= 19; ++kind)
        fields << MeasurementChartFieldPtr(new TemporalChartField(
            TemporalChartField::TemporalDataType(kind), kind, text, text, 1.0, text, true));
    for (int kind = -1; kind <= 4; ++kind)
        fields << MeasurementChartFieldPtr(
            new PhotometricQuantityChartField(kind, kind, text, text, 1.0, text, true));
    return fields;
}

// The styles a user can pick, by the fields' kinds of value.
QList<Application::MeasurementDataFieldFormat> const styles
    = { Application::DefaultFormat,
        Application::DecimalNotationFormat,
        Application::ScientificNotationFormat,
        Application::StandardPrecisionFormat,
        Application::ExtendedPrecisionFormat,
        Application::DateTimeFormat,
        Application::TimeDateFormat,
        Application::DateFormat,
        Application::TimeFormat };

// A number that is none, as Qt and printf write it ("nan", "-inf"), as a
// word of its own: "Luminance" is a text the fields give.
void checkText(QVariant const &value)
{
    // Only text is checked. A raw number may be not finite without ending the run, since the rule
    // concerns what a user would read.
    if (value.type() != QVariant::String)
        return;
    // The word boundaries let "-inf" match, because a minus sign is no word character, while
    // "info" does not. Being static, the pattern is built once.
    static QRegularExpression const notANumber(QStringLiteral("\\b(nan|inf)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Aborting makes the fuzzer report the input as a crash and keep it.
    if (notANumber.match(value.toString()).hasMatch())
        std::abort();
}

bool initialize()
{
    // QCoreApplication holds on to argc by reference and to argv by pointer, so both must last as
    // long as the application object. Static storage ensures that.
    static int argc = 1;
    static char name[] = "fuzz_mensurix";
    static char *argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
    Application::registerMetaTypes();
    // The reading classes are registered next to the plug-in's own, since a saved measurement
    // refers to readings that have to be restored with it. All of this must happen before the
    // first graph is read.
    Application::SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    Application::SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
    Application::SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();
    registerClasses();
    return true;
}

} // namespace FuzzMensurix

// Called by libFuzzer once per input. It restores the graph, exercises the types while collecting
// the measurements, and then runs each collected measurement through the shared fields and charts.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzMensurix;
    // Function-local statics are initialised in order of declaration on the first call, so the
    // application object and the registrations exist before any field is made. Later inputs reuse
    // the same fields.
    static bool const ready = initialize();
    static QList<MeasurementDataFieldPtr> const fields = makeFields();
    static QList<MeasurementChartFieldPtr> const charts = makeChartFields();
    Q_UNUSED(ready)
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    Application::SerializationContext context;
    // Bytes that form no graph are an ordinary outcome, not a failure.
    if (!readObjectGraph(bytes, context))
        return 0;
    QList<Application::IMeasurementPtr> measurements;
    // The cap bounds the time one input can take: of 1000 records, only 0 to 63 are visited.
    for (int record = 0; record < context.count() && record < 64; ++record) {
        // Each record is first tried as a measurement. Only when that gives null is it restored as
        // a general object and tested for being a measurement type.
        if (Application::IMeasurementPtr const m = context.deserializeMeasurement(QVariant(record)))
            measurements << m;
        else if (QSharedPointer<QObject> const other = context.deserializeShared(QVariant(record)))
            if (auto *type = qobject_cast<Application::MeasurementType *>(other.data())) {
                // A restored type is asked what the panels ask of it.
                for (int slot = -1; slot <= type->measurementCount(); ++slot) {
                    // Slots run from one below the first to one past the last. A type with four
                    // slots is asked for -1 to 4, so both ends fall outside its range.
                    type->measurementName(slot);
                    type->reading(slot);
                    type->isVisible(slot);
                }
                type->containsMeasurement();
                // The result is dropped at once; a half-filled type may well give null here.
                type->createMeasurement();
            }
    }

    Spectrane::SpectralRange automatic;
    Spectrane::SpectralRange resampled;
    // One range stays as constructed and the other has its automatic mode switched off and fixed
    // limits set, so data() is tried with both.
    resampled.setAutoRange(false);
    resampled.setRange(400.0, 700.0, 10.0);
    for (Application::IMeasurementPtr const &measurement : qAsConst(measurements)) {
        auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
        // If the object is not an Application::Measurement, this stays null and the fields below
        // get a null reference sample.
        Meter::IReadingPtr const first = plain ? plain->reading(0) : Meter::IReadingPtr();
        for (MeasurementDataFieldPtr const &field : fields) {
            // The fields outlive the input, so the reference is set anew for each measurement;
            // otherwise one from an earlier measurement would still apply.
            if (auto *lspace = qobject_cast<LSpaceDataField *>(field.data()))
                lspace->setReferenceSample(first);
            // Fields get styles that do not suit them too, such as a date style on a number. Nine
            // styles, two forms and three overloads make 54 data() calls per field and
            // measurement.
            for (Application::MeasurementDataFieldFormat style : styles) {
                field->setFormatStyle(style);
                field->hasData(measurement);
                field->color(measurement);
                for (bool formatted : { false, true }) {
                    checkText(field->data(measurement, formatted));
                    checkText(field->data(measurement, automatic, formatted));
                    checkText(field->data(measurement, resampled, formatted));
                }
            }
            // The loop ends on TimeFormat. Restoring the default keeps that style from staying on
            // a field that later inputs share.
            field->setFormatStyle(Application::DefaultFormat);
        }
        // Chart results are not checked for text; these calls only have to return.
        for (MeasurementChartFieldPtr const &chart : charts) {
            chart->hasData(measurement);
            chart->data(measurement);
            chart->timeStamp(measurement);
        }
    }
    return 0;
}
