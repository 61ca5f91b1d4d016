// A firmware upgrade of an open meter whose replies come from the input: the
// meter's side is a model of its firmware commands (a page buffer, an
// upload area and saved firmware of pages, a signature record and a boot
// directive), and each attempt of each exchange is answered as the model
// answers it or otherwise, as the input says (scriptedmeter.h).
//
// Whatever the replies: the upgrade returns, leaves the meter not busy and
// says done exactly when its error text is empty; a failure is told with
// one of the upgrade's messages, and no step after the failed one reaches
// the meter; firmware that is empty or raw and unconfirmed reaches the
// meter not at all, and a package with wrong check words sends no firmware.
// An upgrade whose every reply was the meter's own says done (unless its
// firmware is refused). What it says it wrote (nothing, the upload area,
// the saved firmware) covers every page or save that reached the meter,
// and nothing for a refused file. An upgrade that says done has written the boot
// directive last, and the meter then holds every page of the firmware in
// its upload area (in its saved firmware too, for raw firmware), a sealed
// signature record whose first slot gives the covered length, its CRC-16
// words and the number of bytes sent, and a sealed boot directive with the
// boot flag, the size in 1024-byte blocks and 128,000.
//
// Input: u8 flags: bits 0-2 the firmware: 0-6 raw firmware of the size
// that follows (u16 big-endian, modulo 12,346: up to three pages), 7 a
// package image (25 pages; with bit 5 set, one byte of it changed, so that
// its check words are wrong); bit 3 the user confirmed raw firmware; bit 4
// the meter's signature record is of another kind (identifier 1000). Then
// the replies (scriptedmeter.h).

#include "scriptedmeter.h"

#include <testsupport/fuzzcheck.h>

#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/firmware/kvupgrade.h>

#include <kvimages.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzUpgrade {

using namespace FuzzScriptedMeter;

constexpr short WriteBootDirective = 0x1640;
constexpr short SelectPage = 0x1740;
constexpr short WritePage = 0x1840;
constexpr short ReadPage = 0x1940;
constexpr short StorePage = 0x1A40;
constexpr short LoadPage = 0x1B40;
constexpr short WriteSignatures = 0x1C40;
constexpr short ReadSignatures = 0x1D40;
constexpr short SaveFirmware = 0x1F40;
constexpr int PageBytes = 5000;
constexpr int PackagePayload = 20001;

// The first `size` bytes of a counting pattern, made once: making them for
// every input took much of an input's time.
QByteArray counting(int size)
{
    static QByteArray const pattern = [] {
        QByteArray bytes(qMax(PackagePayload, 12346), '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 13 + i / 256) & 0xFF);
        return bytes;
    }();
    return pattern.left(size);
}

// The meter's side of the firmware commands.
class FirmwareMeter
{
public:
    explicit FirmwareMeter(bool otherRecord)
        : signatures(KVImages::firmwareSignatures())
    {
        if (otherRecord) {
            KVImages::setU16(signatures, 4, 1000);
            KVImages::sealFirmwareRecord(signatures);
        }
    }

    QByteArray respond(short code, QByteArray const &request, bool taken)
    {
        QByteArray const done(2, '\0');
        switch (code) {
        case WritePage:
            if (taken)
                buffer = request;
            return done;
        case SelectPage:
            if (taken)
                selected = KVImages::u16(request, 0);
            return QByteArray();
        case StorePage:
            if (taken)
                upload.insert(selected, buffer);
            return done;
        case LoadPage:
            if (taken)
                buffer = (KVImages::u16(request, 0) == 2 ? saved : upload).value(selected);
            return done;
        case ReadPage:
            return buffer;
        case WriteSignatures:
            if (taken)
                signatures = request;
            return done;
        case ReadSignatures:
            return signatures;
        case SaveFirmware:
            if (taken)
                saved = upload;
            return done;
        case WriteBootDirective:
            if (taken)
                boot = request;
            return done;
        default:
            return QByteArray();
        }
    }

    QByteArray buffer;
    quint16 selected = 0;
    QHash<int, QByteArray> upload;
    QHash<int, QByteArray> saved;
    QByteArray signatures;
    QByteArray boot;
};

struct Setup
{
    Setup()
    {
        static int argc = 1;
        static char name[] = "fuzz_upgrade";
        static char *argv[] = { name, nullptr };
        application.reset(new QCoreApplication(argc, argv));
        rig.reset(new Rig);
        raw = folder.filePath(QStringLiteral("raw.bin"));
        // A package image of a stored payload: sent whole to this meter's
        // firmware (1.40).
        QByteArray image(Tovani::KVFirmwarePackage::ImageSize, '\0');
        KVImages::setU32(image, 0, quint32(Tovani::KVFirmwarePackage::ImageSize));
        KVImages::setU16(image, 6, 1022);
        KVImages::setU16(image, 8, 1);
        KVImages::setU16(image, Tovani::KVFirmwarePackage::ImageSize - 2, 0xABCD);
        Tovani::KVFirmwarePackage made(image);
        made.setPayload(counting(PackagePayload), false);
        package = made.data();
        QByteArray damaged = package;
        damaged[300] = char(damaged.at(300) ^ 0x5A);
        if (!write(packagePath(), package) || !write(damagedPath(), damaged))
            qFatal("the package files cannot be written");
    }

    QString packagePath() const { return folder.filePath(QStringLiteral("package.kvos")); }
    QString damagedPath() const { return folder.filePath(QStringLiteral("damaged.kvos")); }

    static bool write(QString const &path, QByteArray const &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }

    std::unique_ptr<QCoreApplication> application;
    QTemporaryDir folder;
    std::unique_ptr<Rig> rig;
    QString raw;
    QByteArray package;
};

Setup &setup()
{
    // Kept for the life of the process: the meter's channel thread and the
    // simulated meter's stay up between inputs.
    static Setup &instance = *new Setup;
    return instance;
}

QList<short> codesOf(QList<Attempt> const &attempts)
{
    QList<short> codes;
    for (Attempt const &attempt : attempts)
        codes << attempt.code;
    return codes;
}

bool loadsSavedFirmware(QList<Attempt> const &attempts)
{
    for (Attempt const &attempt : attempts) {
        if (attempt.code == LoadPage && KVImages::u16(attempt.request, 0) == 2)
            return true;
    }
    return false;
}

// What an upgrade that says done leaves in the meter.
void checkDone(FirmwareMeter const &meter, QByteArray const &firmware, QByteArray const &covered,
               bool raw, QList<Attempt> const &attempts)
{
    Testing::fuzzCheck(!attempts.isEmpty() && attempts.last().code == WriteBootDirective);
    int const last = firmware.size() / PageBytes;
    for (int page = 0; page <= last; ++page) {
        int const count = page == last ? firmware.size() - PageBytes * last : PageBytes;
        QByteArray const stored = meter.upload.value(page);
        Testing::fuzzCheck(KVImages::isSealed(stored) && KVImages::u16(stored, 5008) == count
                           && stored.mid(8, count) == firmware.mid(PageBytes * page, count));
        if (raw)
            Testing::fuzzCheck(meter.saved.value(page) == stored);
    }
    Testing::fuzzCheck(KVImages::isSealed(meter.signatures));
    quint16 crc[3];
    KVImages::crc16Array3(covered, covered.size() / 4, crc);
    QByteArray const &record = meter.signatures;
    Testing::fuzzCheck(KVImages::u32(record, 8 + 12) == 5888
                       && KVImages::u32(record, 8 + 16) == quint32(covered.size())
                       && KVImages::u16(record, 8 + 22) == crc[0]
                       && KVImages::u16(record, 8 + 24) == crc[1]
                       && KVImages::u16(record, 8 + 26) == crc[2]
                       && KVImages::u32(record, 8 + 28) == quint32(firmware.size()));
    Testing::fuzzCheck(KVImages::isSealed(meter.boot) && KVImages::u16(meter.boot, 16) == 0x1111
                       && KVImages::u16(meter.boot, 18) == covered.size() / 1024 + 1
                       && KVImages::u32(meter.boot, 28) == 128000);
}

// What a failed upgrade sent: nothing after the step that failed.
void checkFailed(QString const &error, QList<Attempt> const &attempts)
{
    static QStringList const refusals { QStringLiteral("File verification failed"),
                                        QStringLiteral("Firmware data is empty"),
                                        QStringLiteral("Raw firmware needs a confirmation before "
                                                       "it is written") };
    static QStringList const steps { QStringLiteral("Uploaded failed"),
                                     QStringLiteral("Verification of upload failed"),
                                     QStringLiteral("Save firmware failed"),
                                     QStringLiteral("Verification of saved firmware failed"),
                                     QStringLiteral("Modification of boot directive failed") };
    QList<short> const codes = codesOf(attempts);
    if (refusals.contains(error)) {
        // No firmware reaches the meter; at most its signature record is
        // read and written again.
        for (short code : codes)
            Testing::fuzzCheck(code == ReadSignatures || code == WriteSignatures);
        return;
    }
    int const step = steps.indexOf(error);
    Testing::fuzzCheck(step >= 0);
    if (step < 1)
        Testing::fuzzCheck(!codes.contains(LoadPage));
    if (step < 2)
        Testing::fuzzCheck(!codes.contains(SaveFirmware));
    if (step < 3)
        Testing::fuzzCheck(!loadsSavedFirmware(attempts));
    if (step < 4)
        Testing::fuzzCheck(!codes.contains(WriteBootDirective));
}

// What the upgrade says it wrote, which the upgrade pane tells the user,
// against what reached the meter: a page sent or stored may have changed
// the upload area, a save asked for the saved firmware; a refused file
// wrote nothing, and the save is not claimed before it was asked for.
void checkWritten(Tovani::KVUpgrade::Written written, bool done, QString const &error,
                  QList<Attempt> const &attempts)
{
    using Written = Tovani::KVUpgrade::Written;
    QList<short> const codes = codesOf(attempts);
    QString const said = QStringLiteral("written %1, error \"%2\"").arg(int(written)).arg(error);
    if (done || codes.contains(SaveFirmware))
        Testing::fuzzCheck(written == Written::SavedFirmware, said);
    else if (codes.contains(WritePage) || codes.contains(StorePage))
        Testing::fuzzCheck(written == Written::UploadArea, said);
    static QStringList const refusals { QStringLiteral("File verification failed"),
                                        QStringLiteral("Firmware data is empty"),
                                        QStringLiteral("Raw firmware needs a confirmation before "
                                                       "it is written") };
    if (refusals.contains(error))
        Testing::fuzzCheck(written == Written::Nothing, said);
    if (error == QStringLiteral("Uploaded failed")
        || error == QStringLiteral("Verification of upload failed"))
        Testing::fuzzCheck(written != Written::SavedFirmware, said);
}

} // namespace FuzzUpgrade

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzUpgrade::setup();
    return 0;
}

namespace FuzzUpgrade {

void runInput(Setup &setup, uint8_t const *data, size_t size)
{
    Rig &rig = *setup.rig;
    Testing::FuzzInput input(data, size);
    int const flags = qMax(input.byte(), 0);
    bool const package = (flags & 7) == 7;
    bool const damaged = package && (flags & 32);
    QByteArray firmware;
    QString path;
    if (package) {
        firmware = setup.package;
        path = damaged ? setup.damagedPath() : setup.packagePath();
    } else {
        firmware = counting(int(input.bigEndian(2) % 12346));
        path = setup.raw;
        Testing::fuzzCheck(Setup::write(path, firmware));
    }
    // A package image's CRC words cover its stored payload only.
    QByteArray const covered = package ? counting(PackagePayload) : firmware;

    FirmwareMeter meter(flags & 16);
    rig.channel->script(&input, [&meter](short code, QByteArray const &request, bool taken) {
        return meter.respond(code, request, taken);
    });
    auto const upgrade = rig.meter->upgrade().dynamicCast<Tovani::KVUpgrade>();
    Testing::fuzzCheck(upgrade != nullptr);
    upgrade->setPath(path);
    upgrade->confirmRawFirmware(flags & 8);
    bool const done = upgrade->upgrade();
    QString const error = upgrade->errorString();
    QList<Attempt> const attempts = rig.channel->attempts();
    rig.channel->unscript();

    Testing::fuzzCheck(!rig.meter->isBusy());
    Testing::fuzzCheck(done == error.isEmpty());
    checkWritten(upgrade->written(), done, error, attempts);
    // A meter that answers every step as a meter does takes the firmware.
    if (answeredAsTheMeterDoes(attempts) && !damaged && !firmware.isEmpty()
        && (package || (flags & 8)))
        Testing::fuzzCheck(done, error);
    if (done) {
        Testing::fuzzCheck(!damaged && !firmware.isEmpty() && (package || (flags & 8)));
        checkDone(meter, firmware, covered, !package, attempts);
    } else {
        checkFailed(error, attempts);
        if (damaged)
            Testing::fuzzCheck(error == QStringLiteral("File verification failed"));
        else if (firmware.isEmpty())
            Testing::fuzzCheck(error == QStringLiteral("Firmware data is empty"));
    }
}

} // namespace FuzzUpgrade

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzUpgrade;
    Rig &rig = *setup().rig;
    runInput(setup(), data, size);
    // The meter is open again before the input ends, and what the meter
    // posted (its reports travel through queued signals) is delivered: what
    // an input let go, the open makes anew within the same input.
    Testing::fuzzCheck(rig.reopen());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
