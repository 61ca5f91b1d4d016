// Reads outside bytes as a recovery copy left by a crash, the way the main
// program reads it at its next start: the copy's archive (the base) and the
// part files beside it in its parts folder, read with the parts that
// continue the base, and the measurements of the base and of every step
// built from them (what the workspace then shows; the workspace's own open,
// with its views, is the target pexa's).
//
// The parts the copy names (its chain) run from step 1 without a gap, each
// from a file of the folder. A copy that cannot be used is refused with a
// reason. A copy that is read holds every step of every part of its chain,
// each step at least one measurement and none of them a missing one; its
// measurements are those of its base, in their order, with the
// measurements of its steps before or after them.
//
// Input: files, each
//   u8 name length, the name (Latin-1), u32 size (LE), the bytes
// as far as the bytes reach. The first file is the base; its name is the
// session that the chain is looked for with. The others go into the parts
// folder under their names (a name that is no plain file name is passed
// by).

#include "pexarotesting.h"

#include <pexaro/core/archive/archivereading.h>
#include <pexaro/core/archive/recoveryjournal.h>

#include <corvane/model/measurementproject.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzRecoveryParts {

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_recoveryparts";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        PexaroTesting::initializePlugin();
        fixture.reset(new PexaroTesting::Fixture);
        // In the temporary folder (kept in memory by scripts/fuzz.sh), not
        // the fixture's.
        base = folder.filePath(QStringLiteral("recovery.data"));
        parts = Pexaro::RecoveryJournal::partsFolder(base);
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    QTemporaryDir folder;
    QString base;
    QString parts;
};

Setup &setup()
{
    // Kept for the life of the process (never destroyed: reachable, so the
    // leak check does not count Qt's platform objects).
    static Setup &instance = *new Setup;
    return instance;
}

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The names of the measurements; an invalid variant for a missing one.
QVariantList namesOf(Application::IMeasurementList const &measurements)
{
    QVariantList names;
    for (Application::IMeasurementPtr const &measurement : measurements)
        names << (measurement ? QVariant(measurement->name()) : QVariant());
    return names;
}

// Whether `inner` stands in `outer` as one run, in order.
bool standsWithin(QVariantList const &inner, QVariantList const &outer)
{
    for (int from = 0; from + inner.size() <= outer.size(); ++from) {
        if (outer.mid(from, inner.size()) == inner)
            return true;
    }
    return false;
}

// The chain of parts the copy names for `session`.
void checkChain(Setup const &setup, QString const &session)
{
    QVariantMap base;
    base.insert(QStringLiteral("RecoverySession"), session);
    QList<Pexaro::RecoveryJournal::Part> const chain
        = Pexaro::RecoveryJournal::partsOf(setup.base, base);
    int next = 1;
    for (Pexaro::RecoveryJournal::Part const &part : chain) {
        QFileInfo const file(part.path);
        Testing::fuzzCheck(!session.isEmpty() && part.first == next && part.last >= part.first
                           && file.isFile()
                           && file.absolutePath() == QFileInfo(setup.parts).absoluteFilePath());
        next = part.last + 1;
    }
}

void checkRead(Setup const &setup)
{
    using namespace Pexaro::Internal;
    DecodingRemains remains;
    DecodedArchive decoded = decodeArchive(setup.base, true, nullptr, remains);
    if (decoded.outcome == DecodedArchive::Decoded)
        decodeRecoveryParts(setup.base, decoded, nullptr);
    if (decoded.outcome != DecodedArchive::Decoded) {
        Testing::fuzzCheck(decoded.outcome == DecodedArchive::Failed && !decoded.error.isEmpty());
        return;
    }
    ReadMeasurements read;
    QString error;
    if (!readMeasurements(setup.base, decoded.measurements, read, &error)) {
        Testing::fuzzCheck(!error.isEmpty());
        return;
    }
    Application::IMeasurementList measurements = read.project->measurements();
    QVariantList const base = namesOf(measurements);
    std::vector<ReadMeasurements> steps;
    if (!readRecoverySteps(setup.base, decoded, measurements, steps, &error)) {
        Testing::fuzzCheck(!error.isEmpty());
        return;
    }
    int chained = 0;
    for (Pexaro::RecoveryJournal::Part const &part :
         Pexaro::RecoveryJournal::partsOf(setup.base, decoded.measurements))
        chained += part.last - part.first + 1;
    Testing::fuzzCheck(decoded.steps.size() == chained);
    QVariantList const names = namesOf(measurements);
    Testing::fuzzCheck(!names.contains(QVariant()));
    Testing::fuzzCheck(names.size() >= base.size() + decoded.steps.size()
                       && standsWithin(base, names));
}

} // namespace FuzzRecoveryParts

// The plug-in is set up before the first input, outside the time an input
// may take.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzRecoveryParts::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzRecoveryParts;
    Setup &setup = FuzzRecoveryParts::setup();
    QFile::remove(setup.base);
    QDir(setup.parts).removeRecursively();
    QDir().mkpath(setup.parts);

    Testing::FuzzInput input(data, size);
    QString session;
    bool haveBase = false;
    while (!input.atEnd()) {
        QString const name = QString::fromLatin1(input.bytes(qMax(input.byte(), 0)));
        QByteArray const bytes = input.bytes(int(qMin<quint32>(input.take<quint32>(), 1u << 24)));
        if (!haveBase) {
            haveBase = true;
            session = name;
            Testing::fuzzCheck(writeFile(setup.base, bytes));
            continue;
        }
        if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")
            || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
            continue;
        writeFile(QDir(setup.parts).filePath(name), bytes);
    }
    if (!haveBase)
        return 0;
    checkChain(setup, session);
    checkRead(setup);
    return 0;
}
