// The images a meter hands out outside its opening and a backup: the
// element corrections the driver fetches when a caller first needs them
// (accessory and aperture corrections, into the driver's cache) and the
// accessory image a spectral-match correction is read into. The meter is
// the simulated meter over TCP; the image it holds for the element comes
// from the input, framed as an image of the family must be or as it comes.
//
// Whatever the meter holds: a download that says it succeeded leaves the
// record holding the meter's image byte for byte (an image the record
// refuses is no download that succeeded: the record would hold the one
// before); one that says it failed leaves the driver's record as it was or
// without an image, never with another image, and a caller's record (the
// spectral-match correction's) as it was.
//
// Input: u8 what is fetched (modulo 3: an accessory correction, an
// aperture correction, the accessory image of a spectral-match
// correction), u8 the element's index (modulo 4), u8 whether the image is
// framed (bit 0: its size word and end marker set), then the image's bytes
// (zeros where the input is shorter than the image).

#include "simulatorrig.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/corrections/kvradiometriccorrection.h>

#include <colorimeter/iradiometriccorrection.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace FuzzImageDownloads {

using Tovani::KVMeterParts;

// The read commands of the accessory and aperture images.
short const readCodes[] = { 45, 40, 45 };
int const imageSize = 2048;

FuzzSimulatorRig::Rig &rig()
{
    // Kept for the life of the process (reachable, so the leak check does
    // not count it).
    static FuzzSimulatorRig::Rig &instance = *new FuzzSimulatorRig::Rig("fuzz_imagedownloads");
    return instance;
}

// What a record of the element holds without an image.
QByteArray emptyRecord(int kind)
{
    return kind == 1 ? Tovani::KVApertureRadiometricCorrection(QByteArray()).data()
                     : Tovani::KVAccessoryRadiometricCorrection(QByteArray()).data();
}

// The record of the element in the driver's cache; a new record's when
// there is none yet.
QByteArray cached(KVMeterParts *layer, int kind, short index)
{
    if (kind == 1) {
        auto const record = layer->elements().apertureCorrections().value(index);
        return record ? record->data() : emptyRecord(kind);
    }
    auto const record = layer->elements().accessoryCorrections().value(index);
    return record ? record->data() : emptyRecord(kind);
}

} // namespace FuzzImageDownloads

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzImageDownloads::rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzImageDownloads;
    FuzzSimulatorRig::Rig &r = rig();
    FuzzSimulatorRig::InputEnd const ending(*r.simulator);
    KVMeterParts *layer = &r.meter->parts();
    Testing::fuzzCheck(layer && r.meter->isOpen(), QStringLiteral("the meter is not open"));
    Testing::FuzzInput input(data, size);
    int const kind = qMax(input.byte(), 0) % 3;
    short const index = short(qMax(input.byte(), 0) % 4);
    bool const framed = (qMax(input.byte(), 0) & 1) != 0;
    QByteArray image = input.bytes(imageSize);
    image.append(QByteArray(imageSize - image.size(), '\0'));
    if (framed) {
        qToLittleEndian(quint16(imageSize), image.data());
        qToLittleEndian(quint16(0xABCD), image.data() + imageSize - 4);
    }
    r.simulator->setImage(readCodes[kind], index, image);
    QString const what
        = QStringLiteral("kind %1, element %2, framed %3").arg(kind).arg(index).arg(framed);

    if (kind == 2) {
        // Into a record of the caller's, which holds an image before.
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record(
            new Tovani::KVAccessoryRadiometricCorrection(KVImages::radiometricCorrection("Lens")));
        QByteArray const before = record->data();
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const given = record;
        bool const done = layer->elements().downloadSpectralMatchCorrection(index, record);
        Testing::fuzzCheck(record, what);
        if (done)
            Testing::fuzzCheck(record->data() == image, what);
        else
            Testing::fuzzCheck(record == given && record->data() == before, what);
        return 0;
    }
    QByteArray const before = cached(layer, kind, index);
    bool const done = kind == 0 ? layer->elements().downloadAccessoryCorrection(index)
                                : layer->elements().downloadApertureCorrection(index);
    QByteArray const after = cached(layer, kind, index);
    if (done)
        Testing::fuzzCheck(after == image,
                           QStringLiteral("%1: the download succeeded, the record holds another "
                                          "image")
                               .arg(what));
    else
        Testing::fuzzCheck(
            after == before || after == emptyRecord(kind),
            QStringLiteral("%1: the download failed, the record holds another image").arg(what));
    return 0;
}
