#pragma once

// Reading a workspace archive (".pexa") apart from any window: its entries
// read into memory on any thread, the parts that continue a recovery copy,
// and the objects its measurements entry and the copy's steps build. The
// workspace opens and imports archives through these; each refuses what
// it cannot use and says why.

#include "recoveryjournal.h"

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace Pexaro {

class ZipDataSerializer;

namespace Internal {

// The entries of an archive and their kinds (magic numbers).
constexpr int measurementsMagic = int(0xE71A7C5A);
constexpr int viewsMagic = int(0xC4C85597);
QString measurementsEntryName();
QString viewsEntryName();

struct ReadMeasurements;

// The entries of an archive as the worker reads them.
struct DecodedArchive
{
    DecodedArchive();
    ~DecodedArchive();
    DecodedArchive(DecodedArchive &&);
    DecodedArchive &operator=(DecodedArchive &&);

    enum Outcome { Decoded, Failed, Cancelled };
    Outcome outcome = Failed;
    QString error;
    bool viewsPresent = false;
    QVariantMap views; // view name -> state bytes
    QVariantMap measurements;
    // The objects of the measurements entry when they were made while it
    // was read, with its map (whose object table they leave empty), or
    // why they could not be used (`readError`). Without them the map holds
    // the whole entry, for readMeasurements().
    std::unique_ptr<ReadMeasurements> read;
    QString readError;
    // A recovery copy written in steps: the steps of its parts in order.
    QList<RecoveryJournal::Step> steps;
};

// What a decoding leaves to be let go: the archive's bytes and the archive
// with its inflated entry, some hundred megabytes for a large workspace.
struct DecodingRemains
{
    DecodingRemains();
    ~DecodingRemains();
    DecodingRemains(DecodingRemains const &) = delete;
    DecodingRemains &operator=(DecodingRemains const &) = delete;

    QByteArray bytes;
    std::unique_ptr<ZipDataSerializer> archive;
};

// Reads the archive into memory and checks and reads its entries: the views
// entry (when asked for; a missing one or one of another kind or version
// leaves the views as they are) and the measurements entry, which must be
// there, of this kind and of a version this program reads. Runs on any
// thread; what it leaves goes with `remains`. A cancel flag, when given,
// stops the reading. With `objectThread`, the measurements entry's objects
// are made as its records are read, each moved to that thread, and come in
// `read`, as readMeasurements() would make them.
DecodedArchive decodeArchive(QString const &fileName, bool withViews,
                             std::atomic<bool> const *cancel, DecodingRemains &remains,
                             QThread *objectThread = nullptr);

// Reads the parts that continue a recovery copy's base into `base`: their
// chunks and the views' states of the newest part. A part that cannot be
// used fails the whole copy, like a damaged base.
void decodeRecoveryParts(QString const &fileName, DecodedArchive &base,
                         std::atomic<bool> const *cancel);

// What an archive's measurements entry gives: the project read back (object
// 0), and the context it came from, which owns what no one took.
struct ReadMeasurements
{
    QVariantMap map;
    std::unique_ptr<Application::SerializationContext> context;
    QSharedPointer<Application::MeasurementProject> project;
};

// Builds the objects of a measurements entry's body. False, with the
// reason, when it holds no project.
bool readMeasurements(QString const &fileName, QVariantMap const &map, ReadMeasurements &result,
                      QString *error);

// Adds the measurements of a recovery copy's steps to the base's, each
// before or after them as it was captured; false when a step is damaged.
// What the steps' objects need stays in `kept`.
bool readRecoverySteps(QString const &fileName, DecodedArchive const &decoded,
                       Application::IMeasurementList &measurements,
                       std::vector<ReadMeasurements> &kept, QString *error);

} // namespace Internal
} // namespace Pexaro
