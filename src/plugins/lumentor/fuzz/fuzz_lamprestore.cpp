// Restores outside bytes as a lamp state file (".olfd" and its checksum
// file) into an open OL lamp on a simulated current source, the way the
// lamp pane does: the file is checked, and what passes goes into the lamp's
// flash. The first byte shapes the rest: cut or padded to the 256 bytes of
// an image (bit 0), the lamp's serial number in bytes 0-3 (bit 1), a
// checksum file beside it with the image's own checksum (bit 2) or with
// the input's last 64 bytes (bit 3).
//
// A file the check refuses is refused with its reason and reaches nothing
// of the lamp. One it accepts is restored: the lamp's image and the
// device's flash then hold its bytes 0-235 (the device keeps its own bytes
// 236-255, which are never written), the lamp and its reports are on or
// off as they were before, the device saw no report it would reject, and
// every value the lamp reads from the image is a finite number.

#include <amperon/ollamp.h>
#include <amperon/simulator/simulatedlamp.h>
#include <lumentor/lampstatefile.h>

#include <testsupport/fuzzcheck.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzLampRestore {

constexpr quint32 Serial = 4242;
constexpr int ImageSize = Lumentor::LampStateFile::ImageSize;
constexpr int WrittenBytes = 236;

struct Setup
{
    Setup()
        : device(new AMPERON::SimulatedLamp)
    {
        static int argc = 1;
        static char name[] = "fuzz_lamprestore";
        static char *argv[] = { name, nullptr };
        application.reset(new QCoreApplication(argc, argv));
        device->setProductIds({ 16 });
        device->setSerialNumber(Serial);
        device->setFirmwareVersion(1.25f);
        AMPERON::SimulatedLamp::install(device);
        // The device answers at once: no pause is needed for it. Each
        // exchange that pauses the polling thread waits for the read the
        // thread is in, six times a restore, and on a busy machine a timed
        // wait ends late: the thread only looks for what is there, and
        // between its looks it holds nothing.
        AMPERON::OLTimings timings;
        timings.exchangeSleepMs = 0;
        timings.replyTimeoutMs = 1000;
        timings.pollReadMs = 0;
        timings.pollSleepMs = 20;
        timings.drainReadMs = 0;
        timings.pageSleepMs = 0;
        timings.settleTimeoutMs = 1000;
        AMPERON::OLLamp::setDefaultTimings(timings);
        lamp.reset(new AMPERON::OLLamp("OL-400CS"));
        if (!lamp->open())
            std::abort();
        storage = folder.path();
        file = Lumentor::LampStateFile::filePath(storage, lamp->model(), lamp->serialNumber());
        QDir().mkpath(QFileInfo(file).absolutePath());
    }

    std::unique_ptr<QCoreApplication> application;
    QSharedPointer<AMPERON::SimulatedLamp> device;
    std::unique_ptr<AMPERON::OLLamp> lamp;
    QTemporaryDir folder;
    QString storage;
    QString file;
};

Setup &setup()
{
    // Kept for the life of the process: the lamp's polling thread runs
    // until the end.
    static Setup &instance = *new Setup;
    return instance;
}

void write(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Testing::fuzzCheck(file.write(bytes) == bytes.size());
}

} // namespace FuzzLampRestore

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLampRestore::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLampRestore;
    using Lumentor::LampStateFile;
    Setup &state = setup();
    if (size == 0)
        return 0;
    // The device keeps every report it was sent, some 240 a restore: only
    // this input's are of use.
    state.device->clearOutputReports();
    int const shape = data[0];
    QByteArray image(reinterpret_cast<char const *>(data + 1), int(size - 1));
    if (shape & 1)
        image = image.leftJustified(ImageSize, '\0', true);
    if ((shape & 2) && image.size() >= 4)
        qToBigEndian<quint32>(Serial, image.data());
    write(state.file, image);
    QString const sumPath = LampStateFile::checksumPath(state.file);
    QFile::remove(sumPath);
    QByteArray sum;
    if (shape & 4)
        sum = LampStateFile::checksum(image);
    else if (shape & 8)
        sum = image.right(64);
    if (shape & 12)
        write(sumPath, sum);

    QString reason;
    bool const passes = LampStateFile::checkImage(image, state.lamp->serialNumber(),
                                                  (shape & 12) ? &sum : nullptr, &reason);
    QByteArray const flashBefore = state.device->flash();
    QByteArray const imageBefore = state.lamp->saveState();
    int const writesBefore = state.device->flashByteWrites();
    bool const lampOnBefore = state.device->isLampOn();
    bool const autoUpdateBefore = state.device->isAutoUpdate();
    QString message;
    LampStateFile::Result const result
        = LampStateFile::restore(state.lamp.get(), state.storage, &message);
    if (!passes) {
        Testing::fuzzCheck(result == LampStateFile::Refused && !message.isEmpty()
                           && !reason.isEmpty());
        Testing::fuzzCheck(state.device->flashByteWrites() == writesBefore
                           && state.device->flash() == flashBefore
                           && state.lamp->saveState() == imageBefore);
        return 0;
    }
    Testing::fuzzCheck(result == LampStateFile::Restored);
    QByteArray const flash = state.device->flash();
    Testing::fuzzCheck(state.lamp->saveState() == image);
    Testing::fuzzCheck(flash.left(WrittenBytes) == image.left(WrittenBytes)
                       && flash.mid(WrittenBytes) == flashBefore.mid(WrittenBytes));
    Testing::fuzzCheck(state.device->isLampOn() == lampOnBefore
                       && state.device->isAutoUpdate() == autoUpdateBefore);
    Testing::fuzzCheck(state.device->violations().isEmpty());
    Testing::fuzzCheck(std::isfinite(state.lamp->minimumTargetCurrent())
                       && std::isfinite(state.lamp->maximumTargetCurrent())
                       && std::isfinite(state.lamp->colorTemperature()));
    return 0;
}
