#include "kvupgrade.h"

#include "kvfirmwarepackage.h"
#include <tovani/commands/kvcommandcodes.h>
#include <tovani/commands/kvexchange.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/images/crc.h>
#include <tovani/records/firmwarerecords.h>
#include <tovani/records/kvidentification.h>

#include <core/userfile.h>
#include <meter/busyhelper.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace Tovani {

namespace Internal {

namespace {

constexpr int PageWait = 5000;
constexpr int LongWait = 10000;

QByteArray upgradeWord(quint16 value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xFF);
    bytes[1] = char(value >> 8);
    return bytes;
}

} // namespace

class KVUpgradePrivate
{
public:
    explicit KVUpgradePrivate(KVMeterParts *layer)
        : layer(layer)
        , package(new KVFirmwarePackage)
    { }

    bool exchange(short code, QByteArray const &payload, int replyLength, int readWait,
                  QByteArray *reply = nullptr)
    {
        return layer
            && layer->factory().firmwareCommand(code, payload, replyLength, readWait, reply);
    }

    // A step whose 2-byte reply must read as 0.
    bool zeroReply(short code, QByteArray const &payload)
    {
        QByteArray reply;
        return exchange(code, payload, 2, PageWait, &reply) && replyReadsAsZero(reply);
    }

    bool readSignatures(sFirmwareSignatures &record)
    {
        QByteArray reply;
        return exchange(KVCommandCode::ReadFirmwareSignatures, QByteArray(), record.size(),
                        PageWait, &reply)
            && record.take(reply) && record.isSealed();
    }

    bool writeSignatures(sFirmwareSignatures &record)
    {
        record.seal();
        return exchange(KVCommandCode::WriteFirmwareSignatures, record.bytes(), 2, PageWait);
    }

    void prepareSignatures();
    bool writePages(QByteArray const &firmware);
    bool comparePages(QByteArray const &firmware, quint16 area);

    QPointer<KVMeterParts> layer;
    QString path;
    QString error;
    QSharedPointer<Meter::IMeterFirmwarePackage> package;
    sBootDirective bootDirective;
    sFirmwarePage page;
    sFirmwareSignatures signatures;
    bool rawConfirmed = false;
    KVUpgrade::Written written = KVUpgrade::Written::Nothing;
};

// The meter's signature record goes back unchanged when it is of the kind
// this upgrade knows, else the default record replaces it. The outcome is not
// looked at: the upload reads the record again.
void KVUpgradePrivate::prepareSignatures()
{
    sFirmwareSignatures meterRecord;
    if (!readSignatures(meterRecord))
        return;
    if (meterRecord.hasHeaderOf(signatures)) {
        writeSignatures(meterRecord);
        return;
    }
    sFirmwareSignatures defaults;
    writeSignatures(defaults);
}

bool KVUpgradePrivate::writePages(QByteArray const &firmware)
{
    int const n = firmware.size();
    int const last = n / sFirmwarePage::Capacity;
    int const rest = n - sFirmwarePage::Capacity * last;
    for (int i = 0; i <= last; ++i) {
        page.setPage(firmware, sFirmwarePage::Capacity * i,
                     i == last ? rest : sFirmwarePage::Capacity);
        page.seal();
        if (!zeroReply(KVCommandCode::WriteFirmwarePage, page.bytes())
            || !exchange(KVCommandCode::SelectFirmwarePage, upgradeWord(quint16(i)), 0, PageWait)
            || !zeroReply(KVCommandCode::StoreFirmwarePage, upgradeWord(1)))
            return false;
    }
    QByteArray const covered = coveredFirmware(firmware);
    quint16 crc[3];
    Crc16Array3(quint32(covered.size() / 4), covered.constData(), crc);
    signatures.setSlot0(quint32(covered.size()), crc, quint32(n));
    return true;
}

bool KVUpgradePrivate::comparePages(QByteArray const &firmware, quint16 area)
{
    int const n = firmware.size();
    int const last = n / sFirmwarePage::Capacity;
    int const rest = n - sFirmwarePage::Capacity * last;
    for (int i = 0; i <= last; ++i) {
        sFirmwarePage readBack;
        readBack.image.clear();
        QByteArray reply;
        if (!exchange(KVCommandCode::SelectFirmwarePage, upgradeWord(quint16(i)), 0, PageWait)
            || !exchange(KVCommandCode::LoadFirmwarePage, upgradeWord(area == 2 ? 2 : 1), 2,
                         PageWait)
            || !exchange(KVCommandCode::ReadFirmwarePage, QByteArray(), readBack.size(), PageWait,
                         &reply)
            || !readBack.take(reply) || !readBack.isSealed())
            return false;
        int const count = i == last ? rest : sFirmwarePage::Capacity;
        if (readBack.pageData(count) != firmware.mid(sFirmwarePage::Capacity * i, count))
            return false;
    }
    return true;
}

} // namespace Internal

KVUpgrade::KVUpgrade()
    : KVUpgrade(nullptr)
{ }

KVUpgrade::KVUpgrade(KVMeterParts *parts)
    : d(new Internal::KVUpgradePrivate(parts))
{ }

KVUpgrade::~KVUpgrade() = default;

void KVUpgrade::setPath(QString const &path)
{
    d->error.clear();
    d->path.clear();
    d->rawConfirmed = false;
    // A firmware file is at most one package image. A refused file leaves
    // no path and an empty package, and the error text says why.
    QByteArray bytes;
    QString reason;
    QString const shown = QDir::toNativeSeparators(path);
    if (!Core::UserFile::read(path, KVFirmwarePackage::ImageSize, &bytes, &reason)) {
        d->error = tr("%1 could not be read: %2").arg(shown, reason);
    } else if (!d->package->setData(bytes)) {
        d->error = tr("%1 is neither a firmware package nor raw firmware: raw firmware holds "
                      "at most %2 bytes, and the file holds %3.")
                       .arg(shown)
                       .arg(KVFirmwarePackage::MaximumRawSize)
                       .arg(bytes.size());
    } else if (d->package->isRaw()
               && QFileInfo(path).suffix().compare(fileExtension(), Qt::CaseInsensitive) == 0) {
        // Named as a package but not one: a damaged or foreign file, which
        // must not be written into the meter as raw firmware.
        d->error = tr("%1 is not a firmware package: a .%2 file holds a package image of %3 "
                      "bytes with its check words, and this one holds %4 bytes that are not "
                      "one.")
                       .arg(shown, fileExtension())
                       .arg(KVFirmwarePackage::ImageSize)
                       .arg(bytes.size());
    } else {
        d->path = path;
        return;
    }
    d->package.reset(new KVFirmwarePackage);
}

QString KVUpgrade::path() const
{
    return d->path;
}

QSharedPointer<Meter::IMeterFirmwarePackage> KVUpgrade::package()
{
    return d->package;
}

QString KVUpgrade::filter() const
{
    return tr("Firmware (*.%1)").arg(fileExtension());
}

QString KVUpgrade::errorString() const
{
    return d->error;
}

QString KVUpgrade::fileExtension() const
{
    return QStringLiteral("kvos");
}

void KVUpgrade::confirmRawFirmware(bool confirmed)
{
    d->rawConfirmed = confirmed;
}

bool KVUpgrade::isRawFirmwareConfirmed() const
{
    return d->rawConfirmed;
}

bool KVUpgrade::canUpgrade(QString *message) const
{
    if (d->package->isRaw())
        return true;
    KVIdentification *identification = d->layer ? d->layer->session().idData() : nullptr;
    if (identification && identification->majorVersion() == 1
        && identification->minorVersion() >= 6)
        return true;
    if (message)
        *message = tr("The firmware carrier format is not supported.");
    return false;
}

KVUpgrade::Written KVUpgrade::written() const
{
    return d->written;
}

bool KVUpgrade::upgrade()
{
    d->error.clear();
    d->written = Written::Nothing;
    KVMeterParts *layer = d->layer.data();
    if (!layer || !layer->meter()) {
        d->error = QStringLiteral("No meter to upgrade");
        return false;
    }
    if (!layer->exchange().isOpen()) {
        d->error = QStringLiteral("The meter is not open");
        return false;
    }
    // Held for the whole run: a measurement between two pages would mix its
    // exchanges into the upgrade's.
    Meter::BusyHelper guard(layer->meter());
    if (guard.isPreviouslyBusy()) {
        d->error = QStringLiteral("Meter is busy");
        return false;
    }
    // The turn too, for the whole run: an exchange of another thread (a link
    // check begun before the meter was marked busy, a read that does not
    // look at the mark) waits for the upgrade's end instead of coming
    // between a page's selection and its store, and one under way now is
    // waited for; either would otherwise have the channel refuse the
    // upgrade's next step as in use and stop the upload part way.
    KVExchange::Hold const turn(layer->exchange());

    Meter::IMeterFirmwarePackage &package = *d->package;
    QByteArray firmware;
    bool raw = false;
    // Nothing reaches the meter from a package whose check words are wrong,
    // whichever form of it would be sent.
    if (!package.isValid()) {
        d->error = QStringLiteral("File verification failed");
        return false;
    }
    if (canUpgrade(nullptr)) {
        firmware = package.data();
        raw = package.isRaw();
        if (raw && !firmware.isEmpty() && !d->rawConfirmed) {
            d->error = QStringLiteral("Raw firmware needs a confirmation before it is written");
            return false;
        }
    } else {
        firmware = package.payload();
        raw = true;
        if (firmware.isEmpty() && package.isEncrypted() && package.size() > 0) {
            d->error = QStringLiteral("The firmware key is not available");
            return false;
        }
    }
    if (firmware.isEmpty()) {
        d->error = QStringLiteral("Firmware data is empty");
        return false;
    }

    d->written = Written::UploadArea;
    d->prepareSignatures();
    if (!d->readSignatures(d->signatures) || !d->writePages(firmware)
        || !d->writeSignatures(d->signatures)) {
        d->error = QStringLiteral("Uploaded failed");
        return false;
    }
    if (!d->comparePages(firmware, 1)) {
        d->error = QStringLiteral("Verification of upload failed");
        return false;
    }
    QByteArray saved;
    d->written = Written::SavedFirmware;
    if (!d->exchange(KVCommandCode::SaveFirmware, Internal::upgradeWord(1), 2, Internal::LongWait,
                     &saved)) {
        d->error = QStringLiteral("Save firmware failed");
        return false;
    }
    if (raw && !d->comparePages(firmware, 2)) {
        d->error = QStringLiteral("Verification of saved firmware failed");
        return false;
    }
    d->bootDirective.prepare(d->signatures.coveredLength());
    d->bootDirective.seal();
    if (!d->exchange(KVCommandCode::WriteBootDirective, d->bootDirective.bytes(), 2,
                     Internal::LongWait)) {
        d->error = QStringLiteral("Modification of boot directive failed");
        return false;
    }
    return true;
}

} // namespace Tovani
