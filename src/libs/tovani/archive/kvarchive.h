#pragma once

#include <colorimeter/icolorimeterarchive.h>

#include <QMap>

class QIODevice;

namespace Tovani {

class KVMeterParts;

namespace Internal {
class KVArchivePrivate;
} // namespace Internal

// The backup archive of one meter: its configuration, setup, corrections and
// tables, saved to and opened from a password-protected zip file or a folder
// of item files. Create it on the heap and call sharedSelf() at once; from
// then on its shared pointers own it.
class KVArchive : public Colorimeter::IColorimeterArchive
{
public:
    // A detached archive, working on files only.
    KVArchive();
    // An archive over the parts of a meter's driver, which it uses but does not own.
    explicit KVArchive(KVMeterParts *parts);
    ~KVArchive() override;

    KVArchive(KVArchive const &) = delete;
    KVArchive &operator=(KVArchive const &) = delete;

    bool isConnected() const override;
    bool download() override;
    bool upload(QList<Meter::MeterArchiveItemPtr> items) override;
    bool upload(QString const &path, short index) override;
    bool open(QStringList const &paths) override;
    bool open(QString const &path) override;
    // Reads a packed archive from a device (a zip in memory, say);
    // `fileName` is the name the archive's file would have: its base names
    // the configuration entry.
    bool openPacked(QIODevice *device, QString const &fileName);
    // Writes the archive. A file is replaced whole or not at all: a failed
    // save leaves the previous files as they were and errorString() names
    // the failure.
    bool save(QString const &path, bool packed) override;
    bool containsArchive(QString const &folder) const override;
    bool supportsPackage() const override;
    bool isPacked() const override;
    QString filter() const override;
    QString errorString() const override;
    QList<Meter::MeterArchiveItemPtr> savedItems() const override;
    QList<Meter::MeterArchiveItemPtr> openedItems() const override;
    short correctionFactorsCount() const override;
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactorsList() const override;
    QSharedPointer<Meter::IMeterCorrectionFactors> correctionFactors(int type) const override;

    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration() const override;
    QSharedPointer<Colorimeter::IColorimeterSetup> setup() const override;
    QSharedPointer<Colorimeter::ISystemCorrection> systemCorrection() const override;
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticityCorrection() const override;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection(short) const override;
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
    apertureRadiometricCorrection(short position) const override;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
    accessoryRadiometricCorrection(short position) const override;
    QSharedPointer<Colorimeter::IColorimeterReferenceData> referenceData() const override;
    QSharedPointer<Colorimeter::IColorimeterLookupData> lookupData() const override;
    void setConfiguration(
        QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration) const override;

    // The correction-factor sets by type, for callers that take them over.
    QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> &correctionFactorsMap();

    // Writing images of another meter (by model and serial number) into the
    // attached meter is refused unless the user confirmed it; the restore
    // pane asks. Each download and open withdraws the confirmation.
    void confirmOtherMeter(bool confirmed = true);
    bool isOtherMeterConfirmed() const;
    // Whether the last upload of items sent any image to the meter, written
    // whole or not: false when it was refused before the first one (the
    // meter busy, another meter's images unconfirmed, nothing selected).
    bool uploadReachedMeter() const;
    // The titles of the selected items the last upload wrote whole, and of
    // those it did not write (failed, or not tried once the meter was gone).
    QStringList uploadWritten() const;
    QStringList uploadNotWritten() const;
    // Whether the last upload stopped because the meter no longer answered;
    // the meter is then closed.
    bool uploadLostMeter() const;

    // Writes the image this archive holds for a kind ("kvsystem", "kvchroma",
    // "kvacc" or "kvape" with its position) into the attached meter, with
    // read-back; the meter's records keep the image afterwards. The
    // correction-factor sets save through it: the image they changed is the
    // one that must reach the meter.
    bool uploadHeldImage(QString const &extension, short index);
    // The parts of the meter's driver the archive is attached to; null for a
    // detached archive.
    KVMeterParts *parts() const;

    // The password of the zip entries; the "Archive/Password" setting
    // overrides the built-in default.
    static QByteArray password();

private:
    friend class Internal::KVArchivePrivate;
    Internal::KVArchivePrivate *d;
};

} // namespace Tovani
