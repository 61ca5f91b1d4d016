// Loads outside bytes as a reading file and reads every reading it yields.
#include <tovani/kvmeafile.h>
#include <tovani/kvreading.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static QTemporaryDir dir;
    QString const path = dir.filePath("input.mea");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<char const *>(data), qint64(size));
    }
    Tovani::KVMeaFile meaFile(path);
    meaFile.load();
    volatile int sink = 0;
    for (auto const &reading : meaFile.readings()) {
        auto const *kvReading = dynamic_cast<Tovani::KVReading const *>(reading.data());
        if (kvReading)
            sink = sink + kvReading->data().size() + kvReading->serialNumber().size();
    }
    return 0;
}
