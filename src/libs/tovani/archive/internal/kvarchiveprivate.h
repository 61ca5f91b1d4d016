#pragma once

#include <meter/meterarchiveitem.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace Meter {
class IMeterCorrectionFactors;
}

namespace Colorimeter {
class IAccessoryRadiometricCorrection;
class IApertureRadiometricCorrection;
class IChromaticityCorrection;
class IColorimeterConfiguration;
class IColorimeterLookupData;
class IColorimeterReferenceData;
class IColorimeterSetup;
class ISystemCorrection;
class IWavelengthCorrection;
} // namespace Colorimeter

namespace Tovani {

class KVArchive;

class KVMeterParts;

namespace Internal {

// One image looked up in an archive: whether the entry or file is there, its
// bytes, and why they could not be read when it is there but unreadable.
struct ArchiveEntry
{
    bool present = false;
    QByteArray bytes;
    QString problem;
};

// A source of named images: a zip archive or a folder.
using ImageReader = std::function<ArchiveEntry(QString const &name)>;
// A sink of named images for the writers.
using ImageWriter = std::function<void(QString const &name, QByteArray const &bytes)>;

class KVArchivePrivate
{
public:
    KVArchivePrivate(KVArchive *owner, KVMeterParts *parts);

    static KVArchivePrivate *of(KVArchive *archive);

    // The driver's parts while its meter exists; null once they are gone, and
    // the archive then acts as a detached one.
    KVMeterParts *layer() const;

    void resetImages();
    void rebuildCorrectionFactors();
    // False, with the reason added to the error text, when a path the user
    // named is neither a folder nor a file that can be read at once.
    bool acceptsNamedPath(QString const &path);
    void collectArchiveFiles(QString const &path, QStringList &candidates) const;
    bool openCandidates(QStringList const &candidates);
    bool openPackedArchive(QString const &path);
    // Reads a packed archive from `device`; `fileName` is the name the
    // archive file has (its base names the configuration entry).
    bool openPackedDevice(QIODevice *device, QString const &fileName);
    bool openUnpackedArchive(int set, QString const &path);
    // Stores a configuration just read; a configuration of another meter
    // than the one held drops the other images first.
    void takeConfiguration(QSharedPointer<Colorimeter::IColorimeterConfiguration> const &record);
    void readCompanions(int set, QString const &base, ImageReader const &read, bool &listed);
    bool savePackedArchive(QString const &path);
    bool savePackedDevice(QIODevice *device);
    bool saveUnpackedArchive(QString const &path);
    void forEachImage(QString const &base, ImageWriter const &write) const;
    // The names of the items of a configuration: model number and the cleaned
    // serial number.
    static QString baseName(Colorimeter::IColorimeterConfiguration const &configuration);

    void addError(QString const &line);
    // True when the held configuration names the attached meter, or the user
    // confirmed the other meter; else a line says why nothing is written.
    bool mayWriteInto(KVMeterParts *layer,
                      QSharedPointer<Colorimeter::IColorimeterConfiguration> const &source);

    KVArchive *owner;
    QPointer<KVMeterParts> parts;
    QList<Meter::MeterArchiveItemPtr> savedItems;
    QList<Meter::MeterArchiveItemPtr> openedItems;
    QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactors;
    QString errorText;
    bool packed = false;
    bool otherMeterConfirmed = false;
    // The last upload of items sent at least one image to the meter.
    bool uploadReachedMeter = false;
    // The titles of the items the last upload wrote whole, and of the
    // selected ones it did not write; whether it stopped on a meter that no
    // longer answered.
    QStringList uploadWritten;
    QStringList uploadNotWritten;
    bool uploadLostMeter = false;
    // Images of the last download that the meter could not give whole: a
    // save of what was downloaded fails and names them.
    QStringList downloadProblems;
    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration;
    QSharedPointer<Colorimeter::IColorimeterSetup> setup;
    QSharedPointer<Colorimeter::ISystemCorrection> systemCorrection;
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticityCorrection;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection;
    QSharedPointer<Colorimeter::IColorimeterReferenceData> referenceData;
    QMap<short, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>> accessories;
    QMap<short, QSharedPointer<Colorimeter::IApertureRadiometricCorrection>> apertures;
    QSharedPointer<Colorimeter::IColorimeterLookupData> lookupData;
};

} // namespace Internal
} // namespace Tovani
