/*
 * Turns the instrument configuration and the reference data of the current archive into INI text,
 * shows it in a text area and saves that text to a file. displayConfiguration() hands both parts
 * to configurationText(), where a row of writers fills a QSettings object on a temporary file that
 * is then read back as text. A change of archive sets a flag, and a page that was hidden at the
 * time makes its text in showEvent(). Saving takes the text area as it stands and does not collect
 * the values from the archive again.
 */
#include "configurationmode.h"
#include "ui_configurationmode.h"

#include "../factortables/correctionfactorsmodel.h"
#include "correctionfactorsworkspace.h"
#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimeterreferencedata.h>
#include <colorimeter/ireferencedata.h>
#include <meter/safefilename.h>

#include <core/atomicfile.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace Amendis {

namespace Internal {

// The two widget pointers are borrowed: the widgets are children of the page, which deletes them.
class ConfigurationModePrivate
{
public:
    QPointer<CorrectionFactorsWorkspace> workspace;
    QPlainTextEdit *textArea = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    // Set when the archive changes and cleared once the text has been made or emptied. A page
    // shown while this is false keeps the text it has.
    bool needsRefresh = false;
};

namespace {

using Colorimeter::SensorId;

// Sensor 0 fills Head_Configuration and sensor 1 Aux_Head_Configuration; the ranges written under
// Gain1_ and Gain2_ follow the same split.
SensorId const Primary = SensorId(0);
SensorId const Secondary = SensorId(1);

// A whole number as the text shows it: an int while it fits, else unsigned
// or 64 bits, never cut or wrapped.
QVariant wholeNumber(qint64 value)
{
    // 3000000000 is too large for an int and goes out as a uint; 5000000000 needs the 64 bits, as
    // does a number below INT_MIN.
    if (value >= INT_MIN && value <= INT_MAX)
        return int(value);
    if (value > 0 && value <= qint64(UINT_MAX))
        return uint(value);
    return qlonglong(value);
}

bool fitsInteger(double value)
{
    // The limit lies a little under 2^63, about 9.22e18, because converting a double outside the
    // range of qint64 is undefined. NaN and the infinities already fail the first test.
    return std::isfinite(value) && std::fabs(value) < 9.0e18;
}

// A time in seconds as microseconds: the product with 10^6 in double
// precision, which the file then holds truncated (the meter's tools read it
// so: 249 us stored as seconds comes back as 248).
double microseconds(double seconds)
{
    return seconds * 1000000.0;
}

// A value truncated toward zero; too large a value is not wrapped.
QVariant truncated(double value)
{
    double const whole = std::trunc(value);
    // 2.9 gives 2 and -2.9 gives -2. NaN, an infinity or a magnitude of 9.0e18 and more gives 0.
    return wholeNumber(fitsInteger(whole) ? qint64(whole) : 0);
}

// Truncated toward zero, then cut to its low 16 bits, sign-extended.
int truncated16(double value)
{
    double const whole = std::trunc(value);
    qint64 const number = fitsInteger(whole) ? qint64(whole) : 0;
    // 70000 leaves 4464, which is 70000 less 65536, while -1 stays -1. The mask is applied to an
    // unsigned number, so negative input has a defined bit pattern.
    return int(qint16(quint16(quint64(number) & 0xFFFFu)));
}

// A byte string up to its first zero byte, as UTF-8.
QString text(QByteArray const &bytes)
{
    // Without a zero byte the whole string is taken, so a field filled to its last byte loses
    // nothing.
    int const end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// Makes section names such as Accessory_0; the callers count positions from 0.
QString numbered(QString const &prefix, int position)
{
    return QStringLiteral("%1%2").arg(prefix).arg(position);
}

// Chromaticity texts: fixed, four decimals, correctly rounded.
QString chromaticity(double value)
{
    // The result is written as text so that trailing zeros survive: 0.33 becomes 0.3300, where a
    // real would come out as 0.33.
    return QString::number(value, 'f', 4);
}

// The first four kinds listed keep their enum value and FilterType5 gets a fixed 4. A kind added
// to the enum is written as -1 until it is listed here.
short filterCode(Colorimeter::FilterType type)
{
    switch (type) {
    case Colorimeter::PhotopicFilter:
    case Colorimeter::RedFilter:
    case Colorimeter::BlueFilter:
    case Colorimeter::FilterType3:
        return short(type);
    case Colorimeter::FilterType5:
        return 4;
    default:
        return -1;
    }
}

} // namespace

} // namespace Internal

ConfigurationMode::ConfigurationMode(Application::IApplication *application,
                                     CorrectionFactorsWorkspace *workspace)
    : Application::IModeWidget(application, workspace)
    , d(new Internal::ConfigurationModePrivate)
{
    d->workspace = workspace;
    ::Ui::ConfigurationMode form;
    // The form object is local and goes at the end of the constructor. The widgets it creates are
    // children of this page and live on, which is why their pointers are kept in d.
    form.setupUi(this);
    d->textArea = form.textArea;
    d->buttonBox = form.buttonBox;
    d->buttonBox->setContentsMargins(8, 8, 8, 8);
    // button() looks a button up by its standard role, so the button box of the form has to
    // contain both Reset and Save. For a missing one it returns null, and connect() then makes no
    // connection.
    connect(d->buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            &ConfigurationMode::resetConfiguration);
    connect(d->buttonBox->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            &ConfigurationMode::saveConfiguration);
}

ConfigurationMode::~ConfigurationMode() = default;

QPlainTextEdit *ConfigurationMode::textArea() const
{
    return d->textArea;
}

QDialogButtonBox *ConfigurationMode::buttonBox() const
{
    return d->buttonBox;
}

// The mix-in tells of an archive that goes while it still holds it: the
// text of that archive must not stay on show once it is gone.
void ConfigurationMode::archiveChanged(bool taken)
{
    // Set before the test of visibility, so that a hidden page, which returns there, is brought up
    // to date by showEvent().
    d->needsRefresh = true;
    if (!isVisible())
        return;
    // While an archive is going, archive() would still deliver it and displayConfiguration() would
    // show it once more. The text is therefore emptied directly, and the flag is cleared because
    // no text is left to make.
    if (taken) {
        displayConfiguration();
    } else {
        d->needsRefresh = false;
        d->textArea->clear();
    }
}

void ConfigurationMode::showEvent(QShowEvent *event)
{
    Application::IModeWidget::showEvent(event);
    // Several changes during the time the page was hidden cost a single run, made from the archive
    // held at this moment.
    if (d->needsRefresh)
        displayConfiguration();
}

void ConfigurationMode::hideEvent(QHideEvent *event)
{
    Application::IModeWidget::hideEvent(event);
}

void ConfigurationMode::resetConfiguration()
{
    // Yes makes the text anew from the archive and replaces whatever the text area holds; another
    // answer leaves the text alone.
    if (Utils::ask(window(),
                   Utils::yesNoQuestion(
                       QMessageBox::Question, tr("Reload Configuration"),
                       tr("Are you sure you want to reload the instrument configuration?")))
        == QMessageBox::Yes)
        displayConfiguration();
}

void ConfigurationMode::displayConfiguration()
{
    // Cleared before the work starts, so a failure is not repeated, with its message, at each
    // later show. Reset or another change of archive starts a new attempt.
    d->needsRefresh = false;
    // The local pointer keeps the archive alive until the text is made. Without an archive both
    // parts are empty handles, the writers return at once, and the page ends up blank without a
    // message.
    QSharedPointer<Colorimeter::IColorimeterArchive> const held = archive();
    QString error;
    QString const shown = configurationText(held ? held->configuration() : Configuration(),
                                            held ? held->referenceData() : ReferenceData(), &error);
    // After a failure the returned text is empty, so the page is cleared before the message opens
    // and old values do not stay behind it.
    d->textArea->setPlainText(shown);
    if (!error.isEmpty())
        Utils::tell(
            window(),
            Utils::message(QMessageBox::Warning, tr("Instrument Configuration"),
                           tr("The instrument configuration cannot be shown.\n%1").arg(error))
                .withModality(Qt::WindowModal));
}

// Goes through a real file because QSettings writes its INI format to files. A null configuration
// or null reference data simply leaves out the sections it would have filled. On failure the
// result is a null string, with the reason in errorString if the caller passed one; an empty
// result without a reason means there was nothing to write.
QString ConfigurationMode::configurationText(Configuration const &configuration,
                                             ReferenceData const &referenceData,
                                             QString *errorString)
{
    auto const fail = [errorString](QString const &reason) {
        if (errorString)
            *errorString = reason;
        return QString();
    };
    // The settings store writes the INI text into a file of a folder of its
    // own, removed with everything in it.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(tr("No temporary folder can be made: %1").arg(folder.errorString()));
    QString const path = folder.filePath(QStringLiteral("configuration.ini"));
    QSettings settings(path, QSettings::IniFormat);
    settings.setFallbacksEnabled(false);
    // Emptied when the text is taken: the settings store then lets go of
    // its copy of the keys with the object, where it kept the copy of a
    // file with keys in its cache, one for every text made.
    auto const forget = qScopeGuard([&settings] {
        // Runs on each return below. Locals go in reverse order of declaration, so the file opened
        // further down is closed first, and the settings object and the folder still exist here.
        // The result was read before this point and is not touched by the emptying.
        settings.clear();
        settings.sync();
    });
    // The writers take non-const references, which the const parameters cannot bind to, so they
    // are given local copies.
    Configuration source = configuration;
    ReferenceData reference = referenceData;
    writeConfiguration(settings, source);
    writeCtrlConfiguration(settings, source);
    writeHeadConfiguration(settings, source);
    writeAuxHeadConfiguration(settings, source);
    writeFilters(settings, source);
    writeGains(settings, source);
    writeGains2(settings, source);
    writeCalibrationSources(settings, reference);
    writeReferenceIlluminants(settings, reference);
    writeRGBPhosphors(settings, reference);
    // QSettings holds its writes back, so the file can be read only after this call. A failed
    // write is reported by status() and not by setValue(), which makes the test below the one
    // place that catches it for all the writers.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return fail(tr("The temporary file %1 cannot be written.").arg(path));
    QFile file(path);
    if (!file.exists())
        return QString(); // nothing to write: no file, no text
    // Text mode turns the line ends of Windows into single newlines.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(tr("The temporary file %1 cannot be read: %2").arg(path, file.errorString()));
    QString const result = QString::fromUtf8(file.readAll());
    // readAll() has no failure result of its own. A read that broke off shows in error(), and
    // without this test a cut text would pass for a complete one.
    if (file.error() != QFileDevice::NoError)
        return fail(tr("The temporary file %1 cannot be read: %2").arg(path, file.errorString()));
    return result;
}

void ConfigurationMode::saveConfiguration()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a configuration to take a name from, the dialog is offered the documents folder
    // alone.
    QString suggested = folder;
    QSharedPointer<Colorimeter::IColorimeterArchive> const held = archive();
    if (held && held->configuration()) {
        auto const configuration = held->configuration();
        // Model 123 with serial AB45 suggests 123AB45.ini, unless safeFileNamePart() has something
        // to change. text() drops the zero byte and what follows it, which would otherwise become
        // part of the file name.
        QString const name = QString::number(configuration->modelNumber())
            + Internal::text(configuration->serialNumber());
        suggested = QDir(folder).filePath(Meter::safeFileNamePart(name) + QStringLiteral(".ini"));
    }
    QString const fileName
        = Utils::saveFileName(this, tr("Save File"), suggested, tr("Configuration (*.ini)"));
    // An empty name means that no file was chosen: nothing is written and no message appears.
    if (fileName.isEmpty())
        return;
    QString reason;
    // The contents come from the text area, so the file matches what the page shows even if the
    // archive has changed its values since the text was made.
    if (!Core::writeFileAtomically(fileName, d->textArea->toPlainText().toUtf8(), &reason))
        Utils::tell(
            window(),
            Utils::message(
                QMessageBox::Warning, tr("Save File"),
                tr("%1 cannot be written: %2").arg(QDir::toNativeSeparators(fileName), reason))
                .withModality(Qt::WindowModal));
}

void ConfigurationMode::writeValue(QSettings &settings, QString const &group, QString const &key,
                                   QVariant const &value)
{
    // QSettings takes the part before the slash as the section: group Filter_0 with key Name
    // becomes a Name line under [Filter_0]. A second value for the same group and key replaces the
    // first, so keys have to differ within a section.
    settings.setValue(group + QLatin1Char('/') + key, value);
}

void ConfigurationMode::writeInt(QSettings &settings, QString const &group, QString const &key,
                                 int const &value)
{
    writeValue(settings, group, key, QVariant(value));
}

void ConfigurationMode::writeShort(QSettings &settings, QString const &group, QString const &key,
                                   short const &value)
{
    // Widened to int, a type QSettings writes as a plain number.
    writeValue(settings, group, key, QVariant(int(value)));
}

void ConfigurationMode::writeString(QSettings &settings, QString const &group, QString const &key,
                                    QString const &value)
{
    // QSettings quotes and escapes where INI needs it, so a name with a comma comes out in
    // quotation marks.
    writeValue(settings, group, key, QVariant(value));
}

void ConfigurationMode::writeReal(QSettings &settings, QString const &group, QString const &key,
                                  double const &value)
{
    // A real without a fraction shows no decimal point: 380.0 comes out as 380.
    writeValue(settings, group, key, QVariant(value));
}

void ConfigurationMode::writeBool(QSettings &settings, QString const &group, QString const &key,
                                  bool const &value)
{
    writeValue(settings, group, key, QVariant(value));
}

// Writes the general section, then the accessories, apertures and bandwidths. The variable group
// is reused: it names a summary section first and the section of one element inside the loop, so
// the keys of a summary have to be written before its loop starts.
void ConfigurationMode::writeConfiguration(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    Colorimeter::IColorimeterConfiguration const &c = *configuration;
    QString group = QStringLiteral("Configuration");
    writeInt(settings, group, QStringLiteral("ModelNo"), c.modelNumber());
    writeShort(settings, group, QStringLiteral("SubModelNo"), short(c.subModelNumber()));
    writeShort(settings, group, QStringLiteral("ColorimeterType"),
               convertFromColorimeterType(Colorimeter::ColorimeterType(c.meterType())));
    writeShort(settings, group, QStringLiteral("SensorCount"), c.sensorCount());
    writeShort(settings, group, QStringLiteral("PrimarySensor"),
               convertFromSensorType(c.sensorType(Internal::Primary)));
    writeShort(settings, group, QStringLiteral("SecondarySensor"),
               convertFromSensorType(c.sensorType(Internal::Secondary)));
    // Microseconds make this number large: 31536000 seconds, a year, become 31536000000000, which
    // fits neither an int nor a uint and is stored in 64 bits by wholeNumber().
    writeValue(settings, group, QStringLiteral("CalibrationDuePeriod"),
               Internal::truncated(Internal::microseconds(c.calibrationDuePeriod())));
    writeString(settings, group, QStringLiteral("SerialNo"), Internal::text(c.serialNumber()));
    writeString(settings, group, QStringLiteral("Owner"), c.owner());

    group = QStringLiteral("Accessory_Configuration");
    auto const accessories = c.accessories();
    // Count is the size of the list, null and disabled entries included, although those get no
    // section. Four accessories with the second one disabled give Count 4 and the sections
    // Accessory_0, Accessory_2 and Accessory_3, so a reader of the file has to expect gaps.
    // Apertures, bandwidths, filters and gains are numbered in the same way.
    writeShort(settings, group, QStringLiteral("Count"), short(accessories.size()));
    writeShort(settings, group, QStringLiteral("Default"), c.defaultPrimaryAccessoryId());
    for (int i = 0; i < accessories.size(); ++i) {
        group = Internal::numbered(QStringLiteral("Accessory_"), short(i));
        auto const &accessory = accessories.at(i);
        if (!accessory || !accessory->isEnabled())
            continue;
        writeString(settings, group, QStringLiteral("Name"), accessory->name());
        writeShort(settings, group, QStringLiteral("Version"), accessory->dataVersion());
        writeShort(settings, group, QStringLiteral("ID"), accessory->identifierIndex());
        writeShort(settings, group, QStringLiteral("AccessoryType"), short(accessory->type()));
        writeShort(settings, group, QStringLiteral("RadiometricType"),
                   short(accessory->radiometricType()));
        writeShort(settings, group, QStringLiteral("PhotometricType"),
                   short(accessory->photometricType()));
        // Written as 1 or 0, as the flags of the control unit are, and not as true or false.
        writeInt(settings, group, QStringLiteral("SupportsAutoSync"),
                 accessory->supportsSync() ? 1 : 0);
    }

    group = QStringLiteral("Aperture_Configuration");
    auto const apertures = c.apertures();
    writeShort(settings, group, QStringLiteral("Count"), short(apertures.size()));
    writeShort(settings, group, QStringLiteral("Default"), c.defaultApertureId());
    for (int i = 0; i < apertures.size(); ++i) {
        group = Internal::numbered(QStringLiteral("Aperture_"), short(i));
        auto const &aperture = apertures.at(i);
        if (!aperture || !aperture->isEnabled())
            continue;
        writeString(settings, group, QStringLiteral("Name"), aperture->name());
        writeShort(settings, group, QStringLiteral("Version"), aperture->dataVersion());
        writeShort(settings, group, QStringLiteral("ID"), aperture->identifierIndex());
        // Position is what the aperture itself reports; the number in the section name is its
        // place in the list, and the two need not agree.
        writeShort(settings, group, QStringLiteral("Position"), aperture->position());
    }

    group = QStringLiteral("Bandwidth_Configuration");
    auto const bandwidths = c.bandwidths();
    // This summary has no Default key, unlike those of the accessories and apertures.
    writeShort(settings, group, QStringLiteral("Count"), short(bandwidths.size()));
    for (int i = 0; i < bandwidths.size(); ++i) {
        group = Internal::numbered(QStringLiteral("Bandwidth_"), short(i));
        auto const &bandwidth = bandwidths.at(i);
        if (!bandwidth || !bandwidth->isEnabled())
            continue;
        writeString(settings, group, QStringLiteral("Name"), bandwidth->name());
        writeShort(settings, group, QStringLiteral("Version"), bandwidth->dataVersion());
        writeShort(settings, group, QStringLiteral("ID"), bandwidth->identifierIndex());
    }
}

// Fills one section in two rounds. The first asks with 1 as first argument and uses the key itself
// as the option name; the second asks with 0 and uses names that may contain spaces. USBEnabled
// from the first round and USB from the second are separate keys, so neither overwrites the other.
void ConfigurationMode::writeCtrlConfiguration(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    Colorimeter::IColorimeterConfiguration const &c = *configuration;
    QString const group = QStringLiteral("Control_Unit_Configuration");
    auto const flag = [&](char const *name) {
        // One literal serves as option name and as key, so renaming a key here also changes what
        // the configuration is asked for.
        QString const key = QLatin1String(name);
        writeInt(settings, group, key, c.optionEnabled(1, key) ? 1 : 0);
    };
    auto const data = [&](char const *name) {
        QString const key = QLatin1String(name);
        writeInt(settings, group, key, c.optionData(1, key));
    };
    flag("USBEnabled");
    flag("BluetoothEnabled");
    flag("SDEnabled");
    flag("ExternalTriggerEnabled");
    data("RAMSize");
    data("FLASHSize");
    data("MaximumMeasurementsInFLASH");
    data("MaximumBrightnessCount");
    data("MinimumBrightnessCount");
    data("MaximumContrastCount");
    data("MinimumContrastCount");
    flag("PMTIntegrationEnabled");
    flag("TECoolerEnabled");

    QStringList const options { QStringLiteral("Bluetooth"),
                                QStringLiteral("Temporal"),
                                QStringLiteral("External Trigger"),
                                QStringLiteral("Analog Output"),
                                QStringLiteral("RS-232"),
                                QStringLiteral("USB"),
                                QStringLiteral("SD Card"),
                                QStringLiteral("Flicker"),
                                QStringLiteral("Extended Temporal"),
                                QStringLiteral("Sensor Heeater"),
                                QStringLiteral("User Selectable Meter Emulation"),
                                QStringLiteral("Fixed Meter Emulation"),
                                QStringLiteral("User Calibration"),
                                QStringLiteral("XbCorrection"),
                                QStringLiteral("Fiber 2017") };
    // The option is looked up by its name as listed, and the key is that name without spaces:
    // External Trigger is written as ExternalTrigger, while RS-232 keeps its hyphen. Altering a
    // string in the list therefore alters the lookup and the key together.
    for (QString const &option : options) {
        QString key = option.simplified();
        key.remove(QLatin1Char(' '));
        writeInt(settings, group, key, c.optionEnabled(0, option) ? 1 : 0);
    }
}

// Writes the section of the primary sensor. The lambdas fix the section and leave the choice of
// number: integer() for an int, real() to keep a fraction, value() for a number that may need more
// than an int. writeAuxHeadConfiguration() repeats many of these keys for the secondary sensor, so
// a change to a shared key belongs in both.
void ConfigurationMode::writeHeadConfiguration(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    Colorimeter::IColorimeterConfiguration const &c = *configuration;
    QString const group = QStringLiteral("Head_Configuration");
    Colorimeter::SensorId const s = Internal::Primary;
    auto const integer
        = [&](char const *key, int value) { writeInt(settings, group, QLatin1String(key), value); };
    auto const real = [&](char const *key, double value) {
        writeReal(settings, group, QLatin1String(key), value);
    };
    auto const value = [&](char const *key, QVariant const &v) {
        writeValue(settings, group, QLatin1String(key), v);
    };
    auto const zone = [&](Colorimeter::LinearityType type, int index) {
        // A zone value loses its fraction toward zero: 12.7 is written as 12.
        return Internal::truncated(c.linearityZone(type, index, s));
    };
    auto const exposure = Colorimeter::LinearityType(0);
    auto const temperature = Colorimeter::LinearityType(1);

    // Exposure times are scaled to microseconds but stay real, so a fraction is kept, whereas the
    // sync times further down are truncated. First argument 0 gives these limits, and 1 gives
    // those whose keys end in Standard.
    real("MinimumExposureTime", c.minimumExposureTime(0, s) * 1000000.0);
    real("MaximumExposureTime", c.maximumExposureTime(0, s) * 1000000.0);
    integer("RealPixelCount", c.sensorElements(s));
    integer("VirtualPixelCount", c.pixelCount(s));
    real("LowWavelength", c.nominalStartWavelength(s));
    real("HighWavelength", c.nominalEndWavelength(s));
    real("WavIncrement", c.nominalWavelengthDelta(s));
    real("Bandwidth", c.nominalBandwidth(s));
    real("MinimumExposureTimeStandard", c.minimumExposureTime(1, s) * 1000000.0);
    real("MaximumExposureTimeStandard", c.maximumExposureTime(1, s) * 1000000.0);
    integer("OverloadCount", c.overloadCounts(s));
    integer("HighAdaptiveCount", c.highCounts(0, s));
    integer("LowAdaptiveCount", c.lowCounts(0, s));
    integer("IdealAdaptiveCount", c.idealCounts(0, s));
    integer("LowLightCount", c.lowLightCounts(s));
    integer("WeakSignalCount", c.weakSignalCounts(s));
    // The first argument of rawCounts() selects the number, and the indices are not continuous: 7
    // follows 3. Each index belongs to its key, and the auxiliary head uses the same pairs.
    integer("A2DPerTemperatureUnit", c.rawCounts(0, s));
    integer("A2DAtZeroCelsius", c.rawCounts(1, s));
    integer("A2DPerTemperatureUnit25", c.rawCounts(2, s));
    integer("A2DAtZeroCelsius25", c.rawCounts(3, s));
    integer("RangeChangeThreshold", c.rawCounts(7, s));
    real("NominalTemperature", c.temperatureData(0, s));
    real("WarningTemperatureDelta", c.temperatureData(1, s));
    real("FailTemperatureDelta", c.temperatureData(2, s));
    real("TemperatureLimitLow", c.temperatureData(3, s));
    real("TemperatureLimitHigh", c.temperatureData(4, s));
    integer("SensorStabilizationTime", c.durationData(0, s));
    integer("SensorTemperatureLimitsTime", c.durationData(1, s));
    // Durations 2 and 3 are written for this head alone; the auxiliary section stops after index
    // 1.
    integer("LowLightTime", c.durationData(2, s));
    integer("MaximumTotalAdaptiveTime", c.durationData(3, s));
    integer("CurrentThresholdTECFanOff", c.currentData(0, s));
    integer("CurrentThresholdTECFanOn", c.currentData(1, s));
    integer("MaximumAdaptiveAttempts", c.maximumAdatptiveRetries());
    // The head group keeps its three sync times in 16 bits: 40000 us is -25536.
    integer("SyncInTimeout", Internal::truncated16(Internal::microseconds(c.syncInTimeout(s))));
    integer("SyncOutWidth", Internal::truncated16(Internal::microseconds(c.syncOutWidth(s))));
    integer("SyncToStartDelay",
            Internal::truncated16(Internal::microseconds(c.syncToStartDelay(s))));
    // Frame counts pass through qint64, so a count above 2147483647 goes out as an unsigned number
    // and does not turn negative.
    value("MinimumExposureFrames", Internal::wholeNumber(c.minimumExposureFrames(0, s)));
    value("MaximumExposureFrames", Internal::wholeNumber(c.maximumExposureFrames(0, s)));
    // The zone count and the zone values are independent here: five index keys are written
    // whatever the count says. A reader needs the count to know how many of the five apply. The
    // temperature zones below follow the same pattern.
    integer("ExposureTimeLinearityZones", c.linearityZoneCount(exposure, s));
    value("ExposureTimeLinearityIndex0", zone(exposure, 0));
    value("ExposureTimeLinearityIndex1", zone(exposure, 1));
    value("ExposureTimeLinearityIndex2", zone(exposure, 2));
    value("ExposureTimeLinearityIndex3", zone(exposure, 3));
    value("ExposureTimeLinearityIndex4", zone(exposure, 4));
    integer("TemperatureLinearityZones", c.linearityZoneCount(temperature, s));
    value("TemperatureLinearityIndex0", zone(temperature, 0));
    value("TemperatureLinearityIndex1", zone(temperature, 1));
    value("TemperatureLinearityIndex2", zone(temperature, 2));
    value("TemperatureLinearityIndex3", zone(temperature, 3));
    value("TemperatureLinearityIndex4", zone(temperature, 4));
    // Index 1 selects the automatic sync limits and index 0 the user ones, although the automatic
    // ones come first. These periods are not cut to 16 bits as the sync times above are: 0.5 s is
    // written as 500000.
    value("MinimumAutoSyncPeriod",
          Internal::truncated(Internal::microseconds(c.minimumSyncPeriod(1, s))));
    value("MaximumAutoSyncPeriod",
          Internal::truncated(Internal::microseconds(c.maximumSyncPeriod(1, s))));
    value("MinimumUserSyncPeriod",
          Internal::truncated(Internal::microseconds(c.minimumSyncPeriod(0, s))));
    value("MaximumUserSyncPeriod",
          Internal::truncated(Internal::microseconds(c.maximumSyncPeriod(0, s))));
    real("NoiseReductionFactor0", c.noiseReductionFactor(0, s));
    real("NoiseReductionFactor1", c.noiseReductionFactor(1, s));
    integer("MinimumAverageCycles", c.minimumAverage(s));
    integer("MaximumAverageCycles", c.maximumAverage(s));
    // The minimum rate is a 16-bit whole number, so 0.5 is written as 0; the maximum and default
    // rates keep their fraction.
    integer("MinimumTemporalSamplingRate", Internal::truncated16(c.minimumTemporalSamplingRate()));
    real("MaximumTemporalSamplingRate", c.maximumTemporalSamplingRate());
    real("DefaultTemporalSamplingRate", c.defaultTemporalSamplingRate());
    // Like the three sampling rates, these two are asked for without a sensor, and they appear in
    // this section alone.
    integer("SensorModelCode", c.sensorModel());
    real("SensorHighVoltage", c.sensorHighVoltage());
}

// Writes the section of the secondary sensor under keys that the head section uses too; the
// section name keeps them apart. It depends on nothing but a configuration being there, so it is
// written whatever sensorCount() says. The linearity zones, sync periods, averaging limits and
// sampling rates are left to the head section.
void ConfigurationMode::writeAuxHeadConfiguration(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    Colorimeter::IColorimeterConfiguration const &c = *configuration;
    QString const group = QStringLiteral("Aux_Head_Configuration");
    Colorimeter::SensorId const s = Internal::Secondary;
    auto const integer
        = [&](char const *key, int value) { writeInt(settings, group, QLatin1String(key), value); };
    auto const real = [&](char const *key, double value) {
        writeReal(settings, group, QLatin1String(key), value);
    };
    auto const value = [&](char const *key, QVariant const &v) {
        writeValue(settings, group, QLatin1String(key), v);
    };

    real("MinimumExposureTime", c.minimumExposureTime(0, s) * 1000000.0);
    real("MaximumExposureTime", c.maximumExposureTime(0, s) * 1000000.0);
    real("MinimumExposureTimeStandard", c.minimumExposureTime(1, s) * 1000000.0);
    real("MaximumExposureTimeStandard", c.maximumExposureTime(1, s) * 1000000.0);
    integer("RealPixelCount", c.sensorElements(s));
    integer("VirtualPixelCount", c.pixelCount(s));
    real("LowWavelength", c.nominalStartWavelength(s));
    real("HighWavelength", c.nominalEndWavelength(s));
    real("WavIncrement", c.nominalWavelengthDelta(s));
    real("Bandwidth", c.nominalBandwidth(s));
    integer("OverloadCount", c.overloadCounts(s));
    integer("HighAdaptiveCount", c.highCounts(0, s));
    integer("LowAdaptiveCount", c.lowCounts(0, s));
    integer("IdealAdaptiveCount", c.idealCounts(0, s));
    integer("LowLightCount", c.lowLightCounts(s));
    integer("WeakSignalCount", c.weakSignalCounts(s));
    // These two keys come in the opposite order from the head section, yet index 1 still goes with
    // A2DAtZeroCelsius and index 0 with A2DPerTemperatureUnit. Moving a line is harmless as long
    // as its index moves with it.
    integer("A2DAtZeroCelsius", c.rawCounts(1, s));
    integer("A2DPerTemperatureUnit", c.rawCounts(0, s));
    integer("A2DPerTemperatureUnit25", c.rawCounts(2, s));
    integer("A2DAtZeroCelsius25", c.rawCounts(3, s));
    integer("RangeChangeThreshold", c.rawCounts(7, s));
    real("NominalTemperature", c.temperatureData(0, s));
    real("WarningTemperatureDelta", c.temperatureData(1, s));
    real("FailTemperatureDelta", c.temperatureData(2, s));
    real("TemperatureLimitLow", c.temperatureData(3, s));
    real("TemperatureLimitHigh", c.temperatureData(4, s));
    integer("SensorStabilizationTime", c.durationData(0, s));
    integer("SensorTemperatureLimitsTime", c.durationData(1, s));
    // Unlike the head section, this one does not cut the three sync times to 16 bits: 40000 us
    // stays 40000 here and is -25536 there. Sharing one helper between the two sections would
    // change the file.
    value("SyncInTimeout", Internal::truncated(Internal::microseconds(c.syncInTimeout(s))));
    value("SyncOutWidth", Internal::truncated(Internal::microseconds(c.syncOutWidth(s))));
    value("SyncToStartDelay", Internal::truncated(Internal::microseconds(c.syncToStartDelay(s))));
}

void ConfigurationMode::writeFilters(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    QString group = QStringLiteral("Filter_Configuration");
    auto const filters = configuration->filters();
    writeShort(settings, group, QStringLiteral("Count"), short(filters.size()));
    for (int i = 0; i < filters.size(); ++i) {
        group = Internal::numbered(QStringLiteral("Filter_"), short(i));
        auto const &filter = filters.at(i);
        if (!filter || !filter->isEnabled())
            continue;
        // The code comes from filterCode() and not straight from the enum, so a kind it does not
        // list still gets a section, with -1 as its FilterType.
        short const code = Internal::filterCode(filter->filterType());
        writeShort(settings, group, QStringLiteral("Version"), filter->dataVersion());
        // Filters take their ID from dataIdentifier(), where the other elements use
        // identifierIndex().
        writeShort(settings, group, QStringLiteral("ID"), filter->dataIdentifier());
        writeString(settings, group, QStringLiteral("Name"), filter->name());
        writeShort(settings, group, QStringLiteral("FilterType"), code);
    }
}

namespace {

// Shared by speeds and ranges, whose element classes need only offer isEnabled(), dataVersion(),
// identifierIndex() and name(). The prefix has to bring its own underscore: Gain1_ gives
// Gain1_Configuration for the summary and Gain1_0 for the first element. As a free function it
// calls the writers through the class name, so writeShort() and writeString() have to stay static
// and public.
template<typename Element>
void writeGainGroup(QSettings &settings, QString const &prefix,
                    QList<QSharedPointer<Element>> const &elements, short defaultId)
{
    QString group = prefix + QStringLiteral("Configuration");
    ConfigurationMode::writeShort(settings, group, QStringLiteral("Count"), short(elements.size()));
    ConfigurationMode::writeShort(settings, group, QStringLiteral("Default"), defaultId);
    for (int i = 0; i < elements.size(); ++i) {
        group = QStringLiteral("%1%2").arg(prefix).arg(short(i));
        auto const &element = elements.at(i);
        if (!element || !element->isEnabled())
            continue;
        ConfigurationMode::writeShort(settings, group, QStringLiteral("Version"),
                                      element->dataVersion());
        ConfigurationMode::writeShort(settings, group, QStringLiteral("ID"),
                                      element->identifierIndex());
        ConfigurationMode::writeString(settings, group, QStringLiteral("Name"), element->name());
    }
}

} // namespace

void ConfigurationMode::writeGains(QSettings &settings, Configuration &configuration)
{
    if (!configuration)
        return;
    // Meter type 102 lists its speeds as Gain1_, and other types list the ranges of the primary
    // sensor. The sections look the same either way, so a reader has to go by the ColorimeterType
    // in the general section to tell them apart.
    if (configuration->meterType() == 102)
        writeGainGroup(settings, QStringLiteral("Gain1_"), configuration->speeds(),
                       configuration->defaultSpeedId());
    else
        writeGainGroup(settings, QStringLiteral("Gain1_"), configuration->ranges(Internal::Primary),
                       configuration->defaultRangeId(Internal::Primary));
}

// Type 102 gets no Gain2_ section at all, not even a summary with Count 0. The null test has to
// stay first, since meterType() is called on the same handle.
void ConfigurationMode::writeGains2(QSettings &settings, Configuration &configuration)
{
    if (!configuration || configuration->meterType() == 102)
        return;
    writeGainGroup(settings, QStringLiteral("Gain2_"), configuration->ranges(Internal::Secondary),
                   configuration->defaultRangeId(Internal::Secondary));
}

// Writes one summary for two lists, then a section for each enabled source. Count covers the
// factory list and UserCount the user list; both include sources that are null or disabled and so
// have no section.
void ConfigurationMode::writeCalibrationSources(QSettings &settings, ReferenceData &referenceData)
{
    if (!referenceData)
        return;
    auto const factory = referenceData->factoryCalibrationSources();
    auto const user = referenceData->userCalibrationSources();
    QString const summary = QStringLiteral("CalibrationSource_Configuration");
    writeInt(settings, summary, QStringLiteral("Count"), factory.size());
    writeInt(settings, summary, QStringLiteral("UserCount"), user.size());
    writeShort(settings, summary, QStringLiteral("Default"),
               referenceData->defaultMatchCorrection());
    // One lambda writes both lists, which keeps their keys identical. The prefix tells them apart,
    // and each list counts from 0, so FactoryCalibrationSource_0 and UserCalibrationSource_0 can
    // both exist.
    auto const write = [&](QString const &prefix,
                           QList<QSharedPointer<Colorimeter::IMatchCorrection>> const &sources) {
        for (int i = 0; i < sources.size(); ++i) {
            QString const group = Internal::numbered(prefix, i);
            auto const &source = sources.at(i);
            if (!source || !source->isEnabled())
                continue;
            writeString(settings, group, QStringLiteral("Name"), source->name());
            writeShort(settings, group, QStringLiteral("ID"), source->identifierIndex());
            writeShort(settings, group, QStringLiteral("Version"), source->dataVersion());
            // The four components of the tristimulus value serve as the factors: X for red, Y for
            // photopic, Z for blue, and Xb under its own name. They are written as reals and not
            // rounded to four decimals as the chromaticities below are.
            writeReal(settings, group, QStringLiteral("RedCorrectionFactor"),
                      source->tristimulus().X());
            writeReal(settings, group, QStringLiteral("PhotopicCorrectionFactor"),
                      source->tristimulus().Y());
            writeReal(settings, group, QStringLiteral("BlueCorrectionFactor"),
                      source->tristimulus().Z());
            writeReal(settings, group, QStringLiteral("XbCorrectionFactor"),
                      source->tristimulus().Xb());
        }
    };
    write(QStringLiteral("FactoryCalibrationSource_"), factory);
    write(QStringLiteral("UserCalibrationSource_"), user);
}

// Follows the layout of the calibration sources, with a summary of two counts and then one section
// per illuminant, but its summary has no Default key.
void ConfigurationMode::writeReferenceIlluminants(QSettings &settings, ReferenceData &referenceData)
{
    if (!referenceData)
        return;
    auto const factory = referenceData->factoryIlluminants();
    auto const user = referenceData->userIlluminants();
    QString const summary = QStringLiteral("ReferenceIlluminants_Configuration");
    writeInt(settings, summary, QStringLiteral("Count"), factory.size());
    writeInt(settings, summary, QStringLiteral("UserCount"), user.size());
    auto const write = [&](QString const &prefix,
                           QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> const &list) {
        for (int i = 0; i < list.size(); ++i) {
            QString const group = Internal::numbered(prefix, i);
            auto const &illuminant = list.at(i);
            // Null is the one reason to leave an illuminant out; no enabled flag is asked for,
            // unlike with the calibration sources.
            if (!illuminant)
                continue;
            writeString(settings, group, QStringLiteral("Name"), illuminant->name());
            writeShort(settings, group, QStringLiteral("ID"), illuminant->identifierIndex());
            writeShort(settings, group, QStringLiteral("Version"), illuminant->dataVersion());
            // x and y are derived from the tristimulus value and written as text with four
            // decimals, so 0.31271 appears as 0.3127. The file cannot give back the full precision
            // of the archive.
            writeString(settings, group, QStringLiteral("CIEx"),
                        Internal::chromaticity(illuminant->tristimulus().CIExy().x()));
            writeString(settings, group, QStringLiteral("CIEy"),
                        Internal::chromaticity(illuminant->tristimulus().CIExy().y()));
            // The FileName key carries the description of the illuminant.
            writeString(settings, group, QStringLiteral("FileName"), illuminant->description());
        }
    };
    write(QStringLiteral("ReferenceIlluminant_"), factory);
    write(QStringLiteral("UserIlluminant_"), user);
}

// Writes the phosphor sets of the factory and user lists, again with both counts in one summary
// and null entries counted but left without a section.
void ConfigurationMode::writeRGBPhosphors(QSettings &settings, ReferenceData &referenceData)
{
    if (!referenceData)
        return;
    auto const factory = referenceData->factoryPhosphors();
    auto const user = referenceData->userPhosphors();
    QString const summary = QStringLiteral("RGBPhosphors_Configuration");
    writeInt(settings, summary, QStringLiteral("Count"), factory.size());
    writeInt(settings, summary, QStringLiteral("UsrCount"), user.size());
    auto const write
        = [&](QString const &prefix, QList<QSharedPointer<Colorimeter::IRGBPhosphor>> const &list) {
              for (int i = 0; i < list.size(); ++i) {
                  QString const group = Internal::numbered(prefix, i);
                  auto const &phosphor = list.at(i);
                  if (!phosphor)
                      continue;
                  writeString(settings, group, QStringLiteral("Name"), phosphor->name());
                  writeShort(settings, group, QStringLiteral("ID"), phosphor->identifierIndex());
                  writeShort(settings, group, QStringLiteral("Version"), phosphor->dataVersion());
                  // The key joins the coordinate and the primary: xr and yr for red, xg and yg for
                  // green, xb and yb for blue. All six are texts with four decimals from
                  // chromaticity().
                  writeString(settings, group, QStringLiteral("xr"),
                              Internal::chromaticity(phosphor->red().CIExy().x()));
                  writeString(settings, group, QStringLiteral("yr"),
                              Internal::chromaticity(phosphor->red().CIExy().y()));
                  writeString(settings, group, QStringLiteral("xg"),
                              Internal::chromaticity(phosphor->green().CIExy().x()));
                  writeString(settings, group, QStringLiteral("yg"),
                              Internal::chromaticity(phosphor->green().CIExy().y()));
                  writeString(settings, group, QStringLiteral("xb"),
                              Internal::chromaticity(phosphor->blue().CIExy().x()));
                  writeString(settings, group, QStringLiteral("yb"),
                              Internal::chromaticity(phosphor->blue().CIExy().y()));
              }
          };
    // Both lists count from 0, so the prefixes have to differ; with one prefix for both, the first
    // user entry would overwrite the first factory entry.
    write(QStringLiteral("RGBPhosphors_"), factory);
    write(QStringLiteral("UserRGBPhosphors_"), user);
}

} // namespace Amendis
