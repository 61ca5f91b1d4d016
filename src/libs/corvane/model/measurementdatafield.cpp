/*
 * Supplies the columns of a measurement table: each field describes one quantity and produces its
 * value through a formatter function handed over at construction. The base class carries the
 * texts, the attribute bits and the format style, and answers for a field without data; the
 * subclasses differ in their type, in the formatter they call and in whether a user may pick a
 * format. A field's state is a map of attribute bits and style, streamed by saveState and read
 * back by restoreState. Visibility and style changes are signalled, the other two attributes
 * change silently.
 */
#include "measurementdatafield.h"

#include "measurement.h"

#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>

#include <corvane/serialization/variantcheck.h>

#include <QDataStream>

namespace Application {

namespace {

QString const measurementDataFieldAttributesKey = QStringLiteral("Attributes");
QString const formatStyleKey = QStringLiteral("FormatStyle");

// Saving and restoring must use the same version, since it decides the byte layout; changing it
// would make states saved earlier unreadable.
QDataStream::Version const measurementDataFieldStateStreamVersion
    = QDataStream::Qt_4_8; // version 12

// Packs the three flags into one byte, the form in which they are held and saved. The cast is
// needed because the | of the enum values is wider than a byte.
unsigned char attributeBits(bool showInMenu, bool autoShow, bool visible)
{
    return static_cast<unsigned char>((visible ? MeasurementDataField::Visible : 0)
                                      | (autoShow ? MeasurementDataField::AutoShow : 0)
                                      | (showInMenu ? MeasurementDataField::ShowInMenu : 0));
}

// A missing key gives an invalid QVariant and so 0: no attributes set, or style number 0.
signed char readSignedChar(QMap<QString, QVariant> const &map, QString const &key)
{
    return map.value(key).value<signed char>();
}

} // namespace

// The tooltip starts out as the header text.
MeasurementDataField::MeasurementDataField(int id, QString const &name, QString const &headerText,
                                           QString const &group, double factor,
                                           QString const &format, bool showInMenu, bool autoShow,
                                           bool visible)
    : m_id(id)
    , m_name(name)
    , m_headerText(headerText)
    , m_tooltipText(headerText)
    , m_group(group)
    , m_factor(factor)
    , m_format(format)
    , m_attributes(attributeBits(showInMenu, autoShow, visible))
{ }

MeasurementDataField::MeasurementDataField() = default;

// A QObject cannot be copied, so the base is built afresh: the copy has no parent and none of the
// source's signal connections. A member added to the class must be added to this list by hand.
MeasurementDataField::MeasurementDataField(MeasurementDataField const &other)
    : QObject()
    , m_id(other.m_id)
    , m_name(other.m_name)
    , m_headerText(other.m_headerText)
    , m_tooltipText(other.m_tooltipText)
    , m_group(other.m_group)
    , m_factor(other.m_factor)
    , m_format(other.m_format)
    , m_formatStyle(other.m_formatStyle)
    , m_attributes(other.m_attributes)
{ }

MeasurementDataField::~MeasurementDataField() = default;

MeasurementDataFieldType MeasurementDataField::type() const
{
    return NumericDataField;
}

bool MeasurementDataField::supportsUserFormatting() const
{
    return false;
}

// Asks the virtual type(), so a subclass that changes its type changes this answer as well. Text
// fields override it with a flag of their own.
bool MeasurementDataField::showsNumbers() const
{
    MeasurementDataFieldType const kind = type();
    return kind == NumericDataField || kind == PrecisionDataField;
}

bool MeasurementDataField::hasNestedFields()
{
    return false;
}

bool MeasurementDataField::hasData(QSharedPointer<IMeasurement>) const
{
    return false;
}

QVariant MeasurementDataField::data(QSharedPointer<IMeasurement>, bool) const
{
    return QVariant();
}

// By default the range does not matter: the call goes on to the virtual overload without one, so a
// field that overrides only that overload also answers callers that pass a range.
QVariant MeasurementDataField::data(QSharedPointer<IMeasurement> measurement,
                                    Spectrane::SpectralRange const &, bool formatted) const
{
    return data(measurement, formatted);
}

QVariant MeasurementDataField::data(QSharedPointer<IMeasurement>, int, bool) const
{
    return QVariant();
}

QColor MeasurementDataField::color(QSharedPointer<IMeasurement>) const
{
    return QColor();
}

bool MeasurementDataField::hasAdvancedSettings() const
{
    return false;
}

QWidget *MeasurementDataField::advancedSettingsWidget()
{
    return nullptr;
}

bool MeasurementDataField::supportsColorMatchingFunction() const
{
    return false;
}

// An empty hook, so a field without settings need not override it.
void MeasurementDataField::settingsChanged() { }

QSharedPointer<Spectrane::ColorMatchingFunction> MeasurementDataField::colorMatchingFunction() const
{
    return m_colorMatchingFunction;
}

// Changes the bits without a signal; setVisible adds one for the visibility. The cast brings the
// complement, computed as int, back to one byte.
void MeasurementDataField::setAttribute(Attribute attribute, bool on)
{
    if (on)
        m_attributes |= attribute;
    else
        m_attributes &= static_cast<unsigned char>(~attribute);
}

bool MeasurementDataField::isVisible() const
{
    return m_attributes & Visible;
}

void MeasurementDataField::setVisible(bool visible)
{
    // Without this test a restored state or a repeated call would signal a change that did not
    // happen.
    if (isVisible() == visible)
        return;
    setAttribute(Visible, visible);
    emit visibleChanged();
}

bool MeasurementDataField::autoShow() const
{
    return m_attributes & AutoShow;
}

void MeasurementDataField::setAutoShow(bool autoShow)
{
    setAttribute(AutoShow, autoShow);
}

bool MeasurementDataField::showInMenu() const
{
    return m_attributes & ShowInMenu;
}

void MeasurementDataField::setShowInMenu(bool showInMenu)
{
    setAttribute(ShowInMenu, showInMenu);
}

// Takes a style only if the field allows user formatting and the style belongs to the field's
// type; anything else is dropped without a signal. This also filters the numbers operator>> casts
// from a saved state, which may match no enum value.
void MeasurementDataField::setFormatStyle(MeasurementDataFieldFormat style)
{
    if (style == m_formatStyle || !supportsUserFormatting())
        return;
    bool taken = false;
    switch (type()) {
    case NumericDataField:
        taken = style == DefaultFormat || style == DecimalNotationFormat
            || style == ScientificNotationFormat;
        break;
    case DateTimeDataField:
        // The range test relies on the date and time styles lying next to each other in the enum,
        // with DateTimeFormat first and TimeFormat last.
        taken = style == DefaultFormat || (style >= DateTimeFormat && style <= TimeFormat);
        break;
    case PrecisionDataField:
        taken = style == DefaultFormat || style == StandardPrecisionFormat
            || style == ExtendedPrecisionFormat;
        break;
    // Other types, text among them, take no style at all, so the present one stays.
    default:
        break;
    }
    if (!taken)
        return;
    m_formatStyle = style;
    emit formatChanged();
}

// Only stores the pointer: no signal is sent and supportsColorMatchingFunction is not consulted,
// so a caller that needs a redraw must ask for it.
void MeasurementDataField::setColorMatchingFunction(
    QSharedPointer<Spectrane::ColorMatchingFunction> const &function)
{
    m_colorMatchingFunction = function;
}

// An automatic range gives the spectrum as the reading holds it, without resampling; otherwise the
// measurement resamples it to the start, end and step of the range. A null pointer is returned for
// a measurement of another kind and, with an automatic range, for a missing or non-spectral
// reading.
QSharedPointer<Spectrane::Spectrum>
MeasurementDataField::spectrum(QSharedPointer<IMeasurement> measurement,
                               Spectrane::SpectralRange const &range) const
{
    auto *plain = qobject_cast<Measurement *>(measurement.data());
    if (!plain)
        return QSharedPointer<Spectrane::Spectrum>();
    if (range.autoRange()) {
        Meter::IReadingPtr const reading = plain->reading();
        // The cast gives null for a null reading as well as for one that is not spectral, so no
        // separate test is needed.
        if (auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data()))
            return spectral->spectrum();
        return QSharedPointer<Spectrane::Spectrum>();
    }
    // Linear is the fallback: 2 selects lagrange5, 1 selects lagrange3, and any other number stays
    // linear.
    Measurement::InterpolationMethod method = &Spectrane::Interpolation::linear;
    if (range.interpolationMethod() == 2)
        method = &Spectrane::Interpolation::lagrange5;
    else if (range.interpolationMethod() == 1)
        method = &Spectrane::Interpolation::lagrange3;
    return plain->spectrum(range.start(), range.end(), range.delta(), method);
}

QByteArray MeasurementDataField::saveState() const
{
    QVariant state;
    state << *this;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(measurementDataFieldStateStreamVersion);
    stream << state;
    return bytes;
}

bool MeasurementDataField::restoreState(QByteArray const &bytes)
{
    // The raw bytes are tested before they are streamed, and the stream status and map conversion
    // after. All tests come before the first change, so a false return leaves the field as it was.
    if (bytes.isEmpty() || !isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(measurementDataFieldStateStreamVersion);
    QVariant state;
    stream >> state;
    if (stream.status() != QDataStream::Ok || !state.canConvert<QVariantMap>())
        return false;
    state >> *this;
    return true;
}

// Passes only the text of number fields through shownNumbers. A raw number, a date or an invalid
// QVariant comes back unchanged, as does the text of a field that shows no numbers.
QVariant shownFieldText(MeasurementDataField const &field, QVariant const &formatted)
{
    if (!field.showsNumbers() || formatted.userType() != QMetaType::QString)
        return formatted;
    return Numbers::TypedNumber::shownNumbers(formatted.toString());
}

QVariant &operator<<(QVariant &variant, MeasurementDataField const &field)
{
    QMap<QString, QVariant> map;
    map.insert(measurementDataFieldAttributesKey,
               QVariant::fromValue<signed char>(static_cast<signed char>(field.attributes())));
    // The style is saved as one signed byte, so a style number comes back unchanged only up to
    // 127.
    map.insert(
        formatStyleKey,
        QVariant::fromValue<signed char>(static_cast<signed char>(field.formatStyle() & 0xFF)));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, MeasurementDataField &field)
{
    QMap<QString, QVariant> const map = variant.toMap();
    // The byte was saved as signed. The cast back restores the bit pattern: 0x81 is stored as -127
    // and becomes 0x81 again before the bits are tested.
    auto const attributes
        = static_cast<unsigned char>(readSignedChar(map, measurementDataFieldAttributesKey));
    signed char const style = readSignedChar(map, formatStyleKey);
    field.setAttribute(MeasurementDataField::AutoShow, attributes & MeasurementDataField::AutoShow);
    field.setAttribute(MeasurementDataField::ShowInMenu,
                       attributes & MeasurementDataField::ShowInMenu);
    // The saved visibility counts only if the saved state does not have AutoShow set. With
    // AutoShow and no Visible bit saved, a field that is visible now stays visible.
    if (!(attributes & MeasurementDataField::AutoShow))
        field.setVisible(attributes & MeasurementDataField::Visible);
    // Goes through the setter, so a style that does not suit the field's type is ignored and the
    // present one stays.
    field.setFormatStyle(static_cast<MeasurementDataFieldFormat>(style));
    return variant;
}

// The formatter-based fields start visible and offered in the menu and then
// take the given flags through the setters.

MeasurementTextDataField::MeasurementTextDataField(DataFieldFormatter formatter, int id,
                                                   QString const &name, QString const &headerText,
                                                   QString const &group, double factor,
                                                   QString const &format, bool showInMenu,
                                                   bool autoShow, bool visible)
    : MeasurementDataField(id, name, headerText, group, factor, format, true, false, true)
    , m_formatter(formatter)
{
    // With visible false this emits visibleChanged, but nothing can be connected yet while the
    // object is under construction.
    setVisible(visible);
    setAutoShow(autoShow);
    setShowInMenu(showInMenu);
}

// For values that need no scaling: passes on a factor of 1.0.
MeasurementTextDataField::MeasurementTextDataField(DataFieldFormatter formatter, int id,
                                                   QString const &name, QString const &headerText,
                                                   QString const &group, bool showInMenu,
                                                   bool autoShow, bool visible)
    : MeasurementTextDataField(formatter, id, name, headerText, group, 1.0, QString(), showInMenu,
                               autoShow, visible)
{ }

MeasurementDataFieldType MeasurementTextDataField::type() const
{
    return TextDataField;
}

// Replaces the base's answer, which would be false for a text type. A text field that prints
// numbers sets the flag, and shownFieldText then treats its text like that of a numeric field.
bool MeasurementTextDataField::showsNumbers() const
{
    return m_showsNumbers;
}

void MeasurementTextDataField::setShowsNumbers(bool numbers)
{
    m_showsNumbers = numbers;
}

QVariant MeasurementTextDataField::data(QSharedPointer<IMeasurement> measurement,
                                        bool formatted) const
{
    // The formatter gets the factor and format as they stand and applies them itself; without a
    // formatter the result is an invalid QVariant.
    return m_formatter ? m_formatter(measurement, formatted, factor(), format()) : QVariant();
}

MeasurementNumericDataField::MeasurementNumericDataField(DataFieldFormatter formatter, int id,
                                                         QString const &name,
                                                         QString const &headerText,
                                                         QString const &group, double factor,
                                                         QString const &format, bool showInMenu,
                                                         bool autoShow, bool visible)
    : MeasurementDataField(id, name, headerText, group, factor, format, true, false, true)
    , m_formatter(formatter)
{
    setVisible(visible);
    setAutoShow(autoShow);
    setShowInMenu(showInMenu);
}

MeasurementNumericDataField::MeasurementNumericDataField(DataFieldFormatter formatter, int id,
                                                         QString const &name,
                                                         QString const &headerText,
                                                         QString const &group, bool showInMenu,
                                                         bool autoShow, bool visible)
    : MeasurementNumericDataField(formatter, id, name, headerText, group, 1.0, QString(),
                                  showInMenu, autoShow, visible)
{ }

MeasurementDataFieldType MeasurementNumericDataField::type() const
{
    return NumericDataField;
}

QVariant MeasurementNumericDataField::data(QSharedPointer<IMeasurement> measurement,
                                           bool formatted) const
{
    // The value is computed anew on each call; nothing is cached in the field.
    return m_formatter ? m_formatter(measurement, formatted, factor(), format()) : QVariant();
}

MeasurementDateTimeDataField::MeasurementDateTimeDataField(DataFieldFormatter formatter, int id,
                                                           QString const &name,
                                                           QString const &headerText,
                                                           QString const &group, double factor,
                                                           QString const &format, bool showInMenu,
                                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, headerText, group, factor, format, true, false, true)
    , m_formatter(formatter)
{
    setVisible(visible);
    setAutoShow(autoShow);
    setShowInMenu(showInMenu);
}

MeasurementDateTimeDataField::MeasurementDateTimeDataField(DataFieldFormatter formatter, int id,
                                                           QString const &name,
                                                           QString const &headerText,
                                                           QString const &group, bool showInMenu,
                                                           bool autoShow, bool visible)
    : MeasurementDateTimeDataField(formatter, id, name, headerText, group, 1.0, QString(),
                                   showInMenu, autoShow, visible)
{ }

MeasurementDataFieldType MeasurementDateTimeDataField::type() const
{
    return DateTimeDataField;
}

// Opens setFormatStyle for this class; with the base's false every style would be dropped.
bool MeasurementDateTimeDataField::supportsUserFormatting() const
{
    return true;
}

QVariant MeasurementDateTimeDataField::data(QSharedPointer<IMeasurement> measurement,
                                            bool formatted) const
{
    // Whether the result is a raw time or finished text is up to the formatter, which is told by
    // the formatted flag.
    return m_formatter ? m_formatter(measurement, formatted, factor(), format()) : QVariant();
}

SpectralMeasurementTextField::SpectralMeasurementTextField(SpectralDataFieldFormatter formatter,
                                                           int id, QString const &name,
                                                           QString const &headerText,
                                                           QString const &group, double factor,
                                                           QString const &format, bool showInMenu,
                                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, headerText, group, factor, format, true, false, true)
    , m_formatter(formatter)
{
    setVisible(visible);
    setAutoShow(autoShow);
    setShowInMenu(showInMenu);
}

SpectralMeasurementTextField::SpectralMeasurementTextField(SpectralDataFieldFormatter formatter,
                                                           int id, QString const &name,
                                                           QString const &headerText,
                                                           QString const &group, bool showInMenu,
                                                           bool autoShow, bool visible)
    : SpectralMeasurementTextField(formatter, id, name, headerText, group, 1.0, QString(),
                                   showInMenu, autoShow, visible)
{ }

// Overrides the overload that takes a range, since the value depends on the wavelengths it covers.
// The range is handed on unchanged, and the formatter decides whether to resample.
QVariant SpectralMeasurementTextField::data(QSharedPointer<IMeasurement> measurement,
                                            Spectrane::SpectralRange const &range,
                                            bool formatted) const
{
    return m_formatter ? m_formatter(measurement, range, formatted, factor(), format())
                       : QVariant();
}

} // namespace Application
