/*
 * Makes the meter objects, setup pages, pictures and data records of the KV meters, and moves
 * their images to and from files. Loading passes a path through readImageFile and then the
 * record's own setData, and a record filled from a file is handed out only after both accept.
 * Saving a configuration or reference tables derives folder and file name from the model and
 * serial numbers. A configuration save can also add companion files, built by the helpers in the
 * unnamed namespace. LoadMeterFactory registers one shared factory object, which keeps no data of
 * its own between calls.
 */
#include "kvcolorimeterfactory.h"

#include "internal/factorymatrices.h"
#include "internal/imagefiles.h"
#include "setup/kv410setup.h"
#include "setup/kv420setup.h"
#include "setup/kv550setup.h"

#include <corvane/devices/metermanager.h>
#include <corvane/libraries/usercorrectionmanager.h>

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <spectrane/corrections/rmatrix.h>

#include <QDateTime>
#include <QDir>
#include <QPixmap>

#include <mutex>

// Names, not the whole namespace: a using-directive would bring every name
// of Sondrel::Internal into the unity build's other sources.
using Sondrel::Internal::factoryMatrices;
using Sondrel::Internal::FactoryMatrix;
using Sondrel::Internal::ImageFile;
using Sondrel::Internal::instrumentBaseName;
using Sondrel::Internal::instrumentFolder;
using Sondrel::Internal::readImageFile;
using Sondrel::Internal::writeImageFile;

namespace {

// Copies of the matrices filed under one version, in their list order.
Application::UserCorrectionManager::MatrixList filedMatrices(int version)
{
    // The map sorts by position, so the table itself may list its entries in any order. Two
    // entries of one version with the same position would collapse into the later one. The map
    // holds addresses into the table rather than copies, so the table must outlive the loop below.
    QMap<int, Spectrane::RMatrix const *> ordered;
    for (FactoryMatrix const &entry : factoryMatrices()) {
        if (entry.filedVersion == version)
            ordered.insert(entry.position, &entry.matrix);
    }
    Application::UserCorrectionManager::MatrixList list;
    // The shared pointers delete what they hold, so each gets its own clone; wrapping the table's
    // address directly would delete a matrix that belongs to the table.
    for (Spectrane::RMatrix const *matrix : qAsConst(ordered))
        list.append(QSharedPointer<Spectrane::RMatrix const>(matrix->clone()));
    return list;
}

// Several models share one picture, for example KV-580 shows that of the KV-550. A model not
// listed falls back to the KV-410 picture, whereas createSetupWidget answers null for it, so a new
// model has to be entered in both.
QString pictureOf(QByteArray const &model)
{
    if (model == "KV-410" || model == "KV-430" || model == "KV-510" || model == "KV-420"
        || model == "KV-520")
        return QStringLiteral(":/colorimeter/meters/KV-410");
    if (model == "KV-550" || model == "KV-580")
        return QStringLiteral(":/colorimeter/meters/KV-550");
    if (model == "KV-610" || model == "KV-650")
        return QStringLiteral(":/colorimeter/meters/KV-610");
    return QStringLiteral(":/colorimeter/meters/KV-410");
}

// The first-generation filter colorimeters, whose dark offsets a new head
// correction limits.
bool isDarkOffsetFamily(int modelNumber)
{
    return modelNumber == 410 || modelNumber == 420 || modelNumber == 430 || modelNumber == 510;
}

// The meter type that counts as spectral in saveConfigurationFiles: it adds the wavelength and
// lookup companions and leaves the accessory matrices as constructed.
constexpr int MeterType102 = 102;

// Stamps the serial number and model into a record and returns its image. It serves records whose
// remaining content stays as constructed, and works for any type with these three members.
template<typename Record> QByteArray identity(Record &record, Tovani::KVConfiguration const &from)
{
    record.setSerialNumber(from.serialNumber());
    record.setModel(from.model());
    return record.data();
}

// Turns a zero-based index into the one-based number used in file names: 0 gives "01" and 9 gives
// "10". Two is a minimum width, so 99 gives "100" and nothing is cut off.
QString twoDigits(short index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// The system correction a new meter's folder starts with: the meter's
// linearity zones and the offset limits of its family.
QByteArray defaultSystemCorrection(Tovani::KVConfiguration const &record)
{
    auto const sensor = Colorimeter::PrimarySensor;
    Tovani::KVSystemCorrection system { QByteArray() };
    system.setSerialNumber(record.serialNumber());
    system.setModel(record.model());
    system.setModelNumber(record.modelNumber());
    system.setSubModelNumber(record.subModelNumber());
    // Only as many zones as the configuration reports are copied for each linearity type; a count
    // of zero leaves that type as the empty record was constructed.
    for (auto const type : { Colorimeter::ExposureLinearity, Colorimeter::TemperatureLinearity }) {
        for (int zone = 0; zone < record.linearityZoneCount(type, sensor); ++zone)
            system.setLinearityZone(type, zone, record.linearityZone(type, zone, sensor));
    }
    // Reads the model number back from the new record, so setModelNumber has to come before this
    // line. Models outside the family get 0 for both limits in every filter and range.
    bool const darkOffsets = isDarkOffsetFamily(system.modelNumber());
    for (short filter = 0; filter < system.maximumSensors(); ++filter) {
        for (short range = 0; range < system.maximumRanges(); ++range) {
            auto const type = Colorimeter::FilterType(filter);
            system.setMinimumOffset(range, type, darkOffsets ? 4300 : 0);
            system.setMaximumOffset(range, type, darkOffsets ? (range == 3 ? 1000 : 4300) : 0);
        }
    }
    return system.data();
}

// The wavelength correction a new spectroradiometer's folder starts with:
// the nominal wavelengths of its sensor, all but three pixels at each end
// usable.
QByteArray defaultWavelengthCorrection(Tovani::KVConfiguration const &record)
{
    auto const sensor = Colorimeter::PrimarySensor;
    Tovani::KVWavelengthCorrection wavelength { QByteArray() };
    wavelength.setSerialNumber(record.serialNumber());
    wavelength.setModel(record.model());
    wavelength.setPixelCount(record.pixelCount(sensor));
    wavelength.setSensorElements(record.sensorElements(sensor));
    wavelength.setFirstUsablePixel(3);
    // Computed from the element count stored in this record, so setSensorElements must run first.
    wavelength.setLastUsablePixel(wavelength.sensorElements() - 3);
    wavelength.setNominalStartWavelength(record.nominalStartWavelength(sensor));
    wavelength.setNominalEndWavelength(record.nominalEndWavelength(sensor));
    wavelength.setNominalWavelengthDelta(record.nominalWavelengthDelta(sensor));
    return wavelength.data();
}

// An element's radiometric correction as a new meter's folder starts it:
// the element's name and identifier over the sensor's nominal wavelengths.
void fillRadiometric(Tovani::KVRadiometricCorrection &correction,
                     Colorimeter::IOpticalElement const &element,
                     Tovani::KVConfiguration const &record)
{
    // Works on the common base types, so accessories and apertures share it although their
    // correction records differ. The wavelength range comes from the meter's configuration, not
    // from the element.
    auto const sensor = Colorimeter::PrimarySensor;
    correction.setName(element.name());
    correction.setIdentifier(element.identifier());
    correction.setSerialNumber(record.serialNumber());
    correction.setStartWavelength(record.nominalStartWavelength(sensor));
    correction.setEndWavelength(record.nominalEndWavelength(sensor));
    correction.setWavelengthDelta(record.nominalWavelengthDelta(sensor));
    correction.setPixelCount(record.pixelCount(sensor));
}

} // namespace

KVColorimeterFactory::KVColorimeterFactory(QObject *parent)
    : Application::IMeterFactory(parent)
{ }

KVColorimeterFactory::~KVColorimeterFactory() = default;

QList<QByteArray> KVColorimeterFactory::availableModels() const
{
    return Tovani::KVColorimeter::supportedModels();
}

QSharedPointer<Meter::IMeter> KVColorimeterFactory::createMeter(QByteArray const &model)
{
    return Meter::adoptMeter(new Tovani::KVColorimeter(model));
}

// Builds a new page on each call. Under Qt's rules a given parent deletes it; with a null parent
// the caller has to. An unlisted model yields null, which the caller must check before using the
// page.
Application::MeterSetupWidget *KVColorimeterFactory::createSetupWidget(QByteArray const &model,
                                                                       QWidget *parent)
{
    if (model == "KV-410" || model == "KV-430" || model == "KV-510")
        return new Sondrel::KV410Setup(parent);
    if (model == "KV-420" || model == "KV-520")
        return new Sondrel::KV420Setup(parent);
    if (model == "KV-550" || model == "KV-580" || model == "KV-610" || model == "KV-650")
        return new Sondrel::KV550Setup(parent);
    return nullptr;
}

QPixmap KVColorimeterFactory::createMeterImage(QByteArray const &model, QSize const &size) const
{
    // A size is empty when either side is zero or negative, and then the picture is not even
    // loaded.
    if (size.isEmpty())
        return QPixmap();
    QPixmap const picture(pictureOf(model));
    if (picture.isNull())
        return QPixmap();
    // The result fits inside the requested size but need not fill it: a 400 by 300 picture asked
    // for at 100 by 100 comes back as 100 by 75.
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QSharedPointer<Meter::IMeterConfiguration> KVColorimeterFactory::loadConfiguration(
    QByteArray const &, QList<QSharedPointer<Meter::IMeterData>> &data, QString const &path)
{
    // The caller's list is emptied first, so it is empty afterwards even when the load fails.
    data.clear();
    QByteArray bytes;
    switch (readImageFile(path, Tovani::KVConfiguration::ImageSize, &bytes)) {
    case ImageFile::NotNamed:
        return QSharedPointer<Tovani::KVConfiguration>::create();
    case ImageFile::Unusable:
        return QSharedPointer<Meter::IMeterConfiguration>();
    case ImageFile::Read:
        break;
    }
    auto record = QSharedPointer<Tovani::KVConfiguration>::create();
    // The bytes go into a record still local to this call, so a refused image never reaches the
    // caller as a partly filled record.
    if (!record->setData(bytes))
        return QSharedPointer<Meter::IMeterConfiguration>();
    return record;
}

bool KVColorimeterFactory::saveConfiguration(
    QSharedPointer<Meter::IMeterConfiguration> const &configuration, QDir const &folder,
    QList<QSharedPointer<Meter::IMeterData>> &data, bool withDefaults)
{
    // Goes through the virtual saveConfigurationFiles, so a subclass that overrides that method
    // changes this save as well.
    return saveConfigurationFiles(configuration, folder, data, withDefaults);
}

// Follows the same three outcomes as loadConfiguration: an empty path gives a new record, an
// unusable file gives null, and bytes that were read must still pass setData.
QSharedPointer<Meter::IMeterReferenceData>
KVColorimeterFactory::loadReferenceData(QByteArray const &, QString const &path)
{
    QByteArray bytes;
    switch (readImageFile(path, Tovani::KVReferenceData::ImageSize, &bytes)) {
    case ImageFile::NotNamed:
        return QSharedPointer<Tovani::KVReferenceData>::create(QByteArray());
    case ImageFile::Unusable:
        return QSharedPointer<Meter::IMeterReferenceData>();
    case ImageFile::Read:
        break;
    }
    auto record = QSharedPointer<Tovani::KVReferenceData>::create(QByteArray());
    if (!record->setData(bytes))
        return QSharedPointer<Meter::IMeterReferenceData>();
    return record;
}

bool KVColorimeterFactory::saveReferenceData(QSharedPointer<Meter::IMeterReferenceData> const &data,
                                             QDir const &folder)
{
    // The cast gives null both for an empty pointer and for another implementation of the
    // interface, so one test covers the two cases.
    auto const *record = dynamic_cast<Tovani::KVReferenceData const *>(data.data());
    if (!record)
        return false;
    QString const base = instrumentBaseName(record->modelNumber(), record->serialNumber());
    // An empty answer means there is no folder to write into. Without this stop, QDir would take
    // the empty path as the current directory and the file would land there.
    QString const target = instrumentFolder(folder, base);
    if (target.isEmpty())
        return false;
    return writeImageFile(QDir(target).filePath(base + QStringLiteral(".kvtables")),
                          record->data());
}

QSharedPointer<Meter::IMeterFirmwarePackage> KVColorimeterFactory::loadFirmware(QString const &path)
{
    QByteArray bytes;
    // Unlike the configuration and reference loaders, this accepts nothing but a file that was
    // read: an empty path gives null here, not a new package.
    if (readImageFile(path, Tovani::KVFirmwarePackage::ImageSize, &bytes) != ImageFile::Read)
        return QSharedPointer<Meter::IMeterFirmwarePackage>();
    auto package = QSharedPointer<Tovani::KVFirmwarePackage>::create();
    if (!package->setData(bytes))
        return QSharedPointer<Meter::IMeterFirmwarePackage>();
    return package;
}

// Writes to exactly the path given; no instrument folder or file name is derived, as happens for
// the other saves.
bool KVColorimeterFactory::saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage> package,
                                        QString const &path)
{
    if (!package)
        return false;
    return writeImageFile(path, package->data());
}

QSharedPointer<Meter::IMeterData> KVColorimeterFactory::loadData(short, QByteArray const &model,
                                                                 QString const &path)
{
    return loadReferenceData(model, path).dynamicCast<Meter::IMeterData>();
}

bool KVColorimeterFactory::saveData(short, QSharedPointer<Meter::IMeterData> const &data,
                                    QDir const &folder)
{
    // Data of another type becomes a null pointer in the cast, which saveReferenceData answers
    // with false, so nothing is written.
    return saveReferenceData(data.dynamicCast<Meter::IMeterReferenceData>(), folder);
}

bool KVColorimeterFactory::saveConfigurationFiles(
    QSharedPointer<Meter::IMeterConfiguration> const &configuration, QDir const &folder,
    QList<QSharedPointer<Meter::IMeterData>> &, bool withDefaults)
{
    // The cast is to a non-const record because the time stamp is set on the caller's own object.
    // That change stays even if a later write fails.
    auto *record = dynamic_cast<Tovani::KVConfiguration *>(configuration.data());
    if (!record)
        return false;
    // Must precede the call to data() below, so that the written image carries the time of this
    // save.
    record->setTimeStamp(QDateTime::currentDateTime());
    QString const base = instrumentBaseName(record->modelNumber(), record->serialNumber());
    QString const target = instrumentFolder(folder, base);
    if (target.isEmpty())
        return false;
    QDir const dir(target);
    auto const fileName = [&](QString const &extension) {
        return dir.filePath(base + QLatin1Char('.') + extension);
    };
    // The configuration goes first, and its failure ends the save before any companion is
    // attempted.
    if (!writeImageFile(fileName(QStringLiteral("kvconfig")), record->data()))
        return false;
    if (!withDefaults)
        return true;

    // Every companion is written even when one fails; the answer tells
    // whether the folder holds them all.
    bool complete = true;
    auto const write = [&](QString const &name, QByteArray const &bytes) {
        // The write stands to the left of && on purpose: with the operands swapped, the first
        // failure would short-circuit the later writes away.
        complete = writeImageFile(fileName(name), bytes) && complete;
    };
    write(QStringLiteral("kvsystem"), defaultSystemCorrection(*record));

    Tovani::KVChromaticityCorrection chromaticity { QByteArray() };
    write(QStringLiteral("kvchroma"), identity(chromaticity, *record));

    bool const spectral = record->meterType() == MeterType102;
    if (spectral) {
        write(QStringLiteral("kvwav"), defaultWavelengthCorrection(*record));
        Tovani::KVLookupData lookup { QByteArray() };
        lookup.setSerialNumber(record->serialNumber());
        lookup.setModel(record->model());
        lookup.initialize();
        write(QStringLiteral("kvlookup"), lookup.data());
    }

    // Null and disabled accessories get no file, so the numbers in the folder may have gaps.
    for (auto const &accessory : record->accessories()) {
        if (!accessory || !accessory->isEnabled())
            continue;
        Tovani::KVAccessoryRadiometricCorrection correction { QByteArray() };
        fillRadiometric(correction, *accessory, *record);
        // Only meters that are not spectral have their accessory matrices reset; apertures below
        // are written without this step for either kind.
        if (!spectral)
            correction.resetMatrices();
        // The number comes from the accessory's own index, not its place in the list: index 0 ends
        // in "kvacc01" and index 11 in "kvacc12". Two accessories with the same index would share
        // one file name.
        write(QStringLiteral("kvacc") + twoDigits(accessory->identifierIndex()), correction.data());
    }
    for (auto const &aperture : record->apertures()) {
        if (!aperture || !aperture->isEnabled())
            continue;
        Tovani::KVApertureRadiometricCorrection correction { QByteArray() };
        fillRadiometric(correction, *aperture, *record);
        write(QStringLiteral("kvape") + twoDigits(aperture->identifierIndex()), correction.data());
    }
    // Bandwidths differ from the two loops above: there is no enabled test, only name and
    // identifier are filled in, and the number is not padded, so index 0 gives "kvbw1".
    for (auto const &bandwidth : record->bandwidths()) {
        if (!bandwidth)
            continue;
        Tovani::KVBandwidthRadiometricCorrection correction { QByteArray() };
        correction.setName(bandwidth->name());
        correction.setIdentifier(bandwidth->identifier());
        write(QStringLiteral("kvbw") + QString::number(bandwidth->identifierIndex() + 1),
              correction.data());
    }
    // False may still leave a folder with the configuration and some companions in it, since
    // nothing already written is removed here.
    return complete;
}

bool KVColorimeterFactory::saveConfigurationArchive(
    QSharedPointer<Meter::IMeterConfiguration> const &, QDir const &,
    QList<QSharedPointer<Meter::IMeterData>> &, bool)
{
    return false;
}

// The kind numbers are repeated in newData and retrieveMeterData, so the three switches must
// change together. Kind 4 has an extension only: newData gives null for it and retrieveMeterData
// finds nothing. An unknown kind gives an empty string.
QString KVColorimeterFactory::dataExtension(short kind) const
{
    switch (kind) {
    case 0:
        return QStringLiteral("kvconfig");
    case 1:
        return QStringLiteral("kvsystem");
    case 2:
        return QStringLiteral("kvtables");
    case 3:
        return QStringLiteral("kvlookup");
    case 4:
        return QStringLiteral("kvsetup");
    default:
        return QString();
    }
}

QSharedPointer<Meter::IMeterData> KVColorimeterFactory::newData(short kind) const
{
    switch (kind) {
    case 0:
        return QSharedPointer<Tovani::KVConfiguration>::create();
    case 1:
        return QSharedPointer<Tovani::KVSystemConfiguration>::create();
    case 2:
        return QSharedPointer<Tovani::KVReferenceData>::create(QByteArray());
    case 3:
        return QSharedPointer<Tovani::KVLookupData>::create(QByteArray());
    default:
        return QSharedPointer<Meter::IMeterData>();
    }
}

// Returns the first entry whose actual type fits the kind, so list order decides when several fit.
// The entry stays in the list and is shared with the caller; null means no match or a kind without
// a record type.
QSharedPointer<Meter::IMeterData>
KVColorimeterFactory::retrieveMeterData(short kind,
                                        QList<QSharedPointer<Meter::IMeterData>> &list) const
{
    auto const matches = [kind](Meter::IMeterData *data) {
        switch (kind) {
        case 0:
            return dynamic_cast<Tovani::KVConfiguration *>(data) != nullptr;
        case 1:
            return dynamic_cast<Tovani::KVSystemConfiguration *>(data) != nullptr;
        case 2:
            return dynamic_cast<Tovani::KVReferenceData *>(data) != nullptr;
        case 3:
            return dynamic_cast<Tovani::KVLookupData *>(data) != nullptr;
        default:
            return false;
        }
    };
    for (auto const &data : list) {
        // Null entries are passed over before the type test.
        if (data && matches(data.data()))
            return data;
    }
    return QSharedPointer<Meter::IMeterData>();
}

void KVColorimeterFactory::LoadMeterFactory()
{
    // One factory and one filing of the matrices per process: the library
    // appends what it is given, so a second filing would list every matrix
    // twice.
    static KVColorimeterFactory *factory = nullptr;
    static std::once_flag filed;
    // Created without a parent and not deleted here, so the registered pointer stays valid for
    // later calls.
    if (!factory)
        factory = new KVColorimeterFactory(nullptr);
    // Runs on every call, outside the once-only block, so a repeated call registers the same
    // pointer under the same models.
    Application::MeterManager::registerFactories(factory->availableModels(), factory);
    // The two versions are filed as separate lists under the one model. Table entries with a
    // version other than 0 or 1 are not picked up, so a further version needs its own pair of
    // lines here.
    std::call_once(filed, [] {
        auto version0 = filedMatrices(0);
        Application::UserCorrectionManager::registerFactoryMatrixCorrection("KV-410", 0, version0);
        auto version1 = filedMatrices(1);
        Application::UserCorrectionManager::registerFactoryMatrixCorrection("KV-410", 1, version1);
    });
}
