// The check before a calibration writes a meter: every image it changes is
// read again from the meter (readHeldImage) and compared with the copy the
// calibration was worked out from (heldAsStarted), in the one commit of the
// calibrations and the correction-factor sets (commitStages). The meter is
// the simulated meter over TCP; its image is changed meanwhile, handed out
// otherwise than it holds it, or not reloaded from its flash before it is
// read, as the input says, and the new image is the held one patched by
// the input.
//
// Whatever the input: when the meter still holds the image the calibration
// started from as the host's record reads it (the record sets the head
// correction's emulation blocks' size and kind words itself) and hands it
// out as it is (a reload it refuses only says so: its working copy holds
// the same), the commit writes the new image once,
// the meter's flash holds it and the copy beside the report is it; when the
// meter holds another image (another program wrote it, the meter was
// restarted) or hands one out that differs, nothing is written into the
// meter (no write command, the flash as it was), the commit fails and its
// cause names the image, and a meter that holds another image gives the
// host's record that image as the record reads it.
//
// Input: u8 the image (bit 0: the chromaticity correction, else the head
// correction); u8 what the meter does (bit 0 another program wrote the
// image, bit 1 it hands the image out with one byte changed, bit 2 it
// refuses to reload its flash); then two patches, each u16 offset (LE), u8
// length (at most 8), the bytes: the calibration's change, and the other
// program's.

#include "simulatorrig.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace FuzzHeldImages {

using Tovani::CalibrationCommit;
using Tovani::CalibrationStage;
using Tovani::KVMeterParts;

// The commands of the two images: read, write (store in the working copy)
// and reload (read from the flash before the read).
struct Family
{
    short read;
    short write;
    short reload;
    char const *name;
};
Family const families[]
    = { { 16, 15, 17, "head correction" }, { 22, 21, 23, "chromaticity correction" } };

struct Rig : FuzzSimulatorRig::Rig
{
    Rig()
        : FuzzSimulatorRig::Rig("fuzz_heldimages")
    {
        // The images the meter holds from the start.
        baseline << KVImages::headCorrection() << KVImages::chromaticityCorrection();
        for (int kind = 0; kind < 2; ++kind)
            simulator->setImage(families[kind].read, 0, baseline.at(kind));
    }

    QList<QByteArray> baseline;
};

Rig &rig()
{
    // Kept for the life of the process (reachable, so the leak check does
    // not count it).
    static Rig &instance = *new Rig;
    return instance;
}

// The image with the patch laid over it, its size word and end marker
// kept.
QByteArray patched(QByteArray image, Testing::FuzzInput &input)
{
    int const offset = int(input.bigEndian(2));
    QByteArray const bytes = input.bytes(qMax(input.byte(), 0) % 9);
    for (int i = 0; i < bytes.size(); ++i) {
        int const at = 2 + (offset + i) % qMax(1, image.size() - 6);
        image[at] = bytes.at(i);
    }
    return image;
}

// The host's record of the image, as the calibrations change it.
Meter::IMeterCorrectionEditor *hostRecord(KVMeterParts *layer, int kind)
{
    if (kind == 0)
        return layer->records().headCorrection().data();
    return layer->records().chromaticityCorrection().data();
}

// The image as the host's record of its kind holds it once taken; empty
// for one it refuses.
QByteArray asRecord(int kind, QByteArray const &image)
{
    if (kind == 0) {
        Tovani::KVSystemCorrection record { QByteArray() };
        return record.setData(image) ? record.data() : QByteArray();
    }
    Tovani::KVChromaticityCorrection record { QByteArray() };
    return record.setData(image) ? record.data() : QByteArray();
}

} // namespace FuzzHeldImages

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHeldImages::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzHeldImages;
    Rig &r = rig();
    FuzzSimulatorRig::InputEnd const ending(*r.simulator);
    Testing::FuzzInput input(data, size);
    int const kind = qMax(input.byte(), 0) & 1;
    int const meterDoes = qMax(input.byte(), 0);
    Family const &family = families[kind];
    QByteArray const started = r.baseline.at(kind);
    KVMeterParts *layer = &r.meter->parts();
    Testing::fuzzCheck(layer && r.meter->isOpen(), QStringLiteral("the meter is not open"));

    // The meter and the host hold the same image as the calibration starts.
    r.simulator->setImage(family.read, 0, started);
    Meter::IMeterCorrectionEditor *record = hostRecord(layer, kind);
    Testing::fuzzCheck(record && record->setData(started), QStringLiteral("no record"));

    CalibrationStage stage(layer);
    stage.remember(record);
    Testing::fuzzCheck(record->setData(patched(started, input)),
                       QStringLiteral("the new image is refused"));
    // What the calibration writes is its record's image, as every
    // calibration's is (the record sets words of its own).
    QByteArray const fresh = record->data();
    QByteArray const other = patched(started, input);
    // The other program's image as the host's record takes it.
    QByteArray const otherAsRead = asRecord(kind, other);
    bool const written = (meterDoes & 1) && otherAsRead != started;
    bool const corrupt = (meterDoes & 2) != 0;
    bool const reloadRefused = (meterDoes & 4) != 0;
    if ((meterDoes & 1) && other != started)
        r.simulator->setImage(family.read, 0, other);
    QByteArray const held = r.simulator->flashImage(family.read, 0);
    r.simulator->setCorruptImageRead(family.read, corrupt);
    r.simulator->setCommandStatus(family.reload, reloadRefused ? 0 : 1);
    QString const copy = QStringLiteral("heldimage.%1").arg(kind);
    if (kind == 0)
        stage.writeHeadCorrection(fresh, copy);
    else
        stage.writeChromaticityCorrection(fresh, copy);
    r.simulator->clearCommands();

    Colorimeter::CalibrationFinish const finish
        = CalibrationCommit::commitStages(layer, { stage }, r.folder.path());
    r.simulator->setCorruptImageRead(family.read, false);
    r.simulator->setCommandStatus(family.reload, 1);

    bool const asStarted = !written && !corrupt;
    QString const what = QStringLiteral("%1 (another program %2, handed out otherwise %3, reload "
                                        "refused %4): %5")
                             .arg(QString::fromLatin1(family.name))
                             .arg(written)
                             .arg(corrupt)
                             .arg(reloadRefused)
                             .arg(finish.cause);
    if (asStarted) {
        Testing::fuzzCheck(finish.succeeded, what);
        Testing::fuzzCheck(r.simulator->flashImage(family.read, 0) == fresh, what);
        Testing::fuzzCheck(r.simulator->count(family.write) == 1, what);
        QFile file(QDir(r.folder.path()).filePath(copy));
        Testing::fuzzCheck(file.open(QIODevice::ReadOnly) && file.readAll() == fresh, what);
        return 0;
    }
    Testing::fuzzCheck(!finish.succeeded, what);
    Testing::fuzzCheck(r.simulator->count(family.write) == 0, what);
    Testing::fuzzCheck(r.simulator->flashImage(family.read, 0) == held, what);
    Testing::fuzzCheck(finish.cause.contains(QString::fromLatin1(family.name)), what);
    if (written && !corrupt)
        Testing::fuzzCheck(hostRecord(layer, kind)->data() == otherAsRead, what);
    return 0;
}
