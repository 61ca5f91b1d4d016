#include "archivereading.h"

#include "zipdataserializer.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchanges.h>
#include <corvane/serialization/streamedvariantmap.h>
#include <spectrane/spectra/spectrum.h>

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace Pexaro {
namespace Internal {

namespace {

// The views' states are a few kilobytes; anything near this is not ours.
qint64 const viewsEntryLimit = qint64(16) * 1024 * 1024;

QString tr(char const *text)
{
    return QCoreApplication::translate("Pexaro::ColorimeterWorkspace", text);
}

QString shownName(QString const &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Wavelengths no light meter reaches, in nm: a spectrum said to start or end
// beyond them was not measured but damaged (a start of 2.7e84 nm).
constexpr double farthestWavelength = 1e5;

bool plausibleWavelength(double wavelength)
{
    return std::isfinite(wavelength) && wavelength >= 0.0 && wavelength <= farthestWavelength;
}

// The first measurement whose spectrum lies on no grid of wavelengths a
// meter measures; null when there is none.
Application::IMeasurementPtr measurementOffTheSpectrum(Application::IMeasurementList const &list)
{
    for (Application::IMeasurementPtr const &measurement : list) {
        auto const *held = qobject_cast<Application::Measurement const *>(measurement.data());
        if (!held)
            continue;
        for (Meter::IReadingPtr const &reading : held->readings()) {
            auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
            QSharedPointer<Spectrane::Spectrum> const spectrum
                = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
            if (!spectrum || spectrum->isEmpty())
                continue;
            if (!plausibleWavelength(spectrum->start()) || !plausibleWavelength(spectrum->end())
                || !std::isfinite(spectrum->delta()) || spectrum->delta() < 0.0)
                return measurement;
        }
    }
    return Application::IMeasurementPtr();
}

// The project of a context read from an archive (its record 0).
bool readGraph(QString const &fileName, ReadMeasurements &result, QString *error)
{
    if (!result.context->hasRecord(0)) {
        *error = tr("%1 holds no measurements.").arg(shownName(fileName));
        return false;
    }
    QSharedPointer<QObject> root = result.context->deserializeShared(QVariant(0));
    result.project = qSharedPointerDynamicCast<Application::MeasurementProject>(root);
    if (!result.project) {
        *error = tr("The measurements of %1 are damaged.").arg(shownName(fileName));
        return false;
    }
    Application::IMeasurementPtr const damaged
        = measurementOffTheSpectrum(result.project->measurements());
    if (damaged) {
        *error = tr("The measurements of %1 are damaged: the spectrum of \"%2\" lies outside "
                    "0 to %3 nm.")
                     .arg(shownName(fileName), damaged->name())
                     .arg(farthestWavelength, 0, 'f', 0);
        return false;
    }
    return true;
}

// Restores the project of the measurements entry from the records as the
// stream hands them out, on the reading thread: each object is made once the
// records it names have come, while the rest is still being inflated.
bool readStreamedGraph(QString const &fileName, Application::StreamedVariantMap &stream,
                       QThread *objectThread, ReadMeasurements &result, QString *error)
{
    // No one holds these measurements yet.
    Application::MeasurementChanges::QuietThread const quiet;
    result.context.reset(new Application::SerializationContext);
    result.context->moveObjectsTo(objectThread);
    result.context->readRecordsFrom(&stream);
    bool const read = readGraph(fileName, result, error);
    // The records no object of the project named (a property may name one)
    // are read before the stream goes.
    result.context->readRemainingRecords();
    result.context->readRecordsFrom(nullptr);
    // What the window asks of the table from now on is made on its thread.
    result.context->moveObjectsTo(nullptr);
    return read;
}

// Reads the measurements entry while it is inflated, and with
// `objectThread` makes its objects meanwhile; false with the archive's
// failure.
bool readMeasurementsEntry(ZipDataSerializer &archive, QString const &fileName,
                           QThread *objectThread, DecodedArchive &result)
{
    std::unique_ptr<ReadMeasurements> streamed;
    bool streamedRead = false;
    ZipDataSerializer::ListReading records;
    records.path = QStringList { QStringLiteral("SerializationContext"),
                                 Application::SerializationContext::recordsKey() };
    records.take = [&](Application::StreamedVariantMap &stream) {
        streamed.reset(new ReadMeasurements);
        streamedRead
            = readStreamedGraph(fileName, stream, objectThread, *streamed, &result.readError);
    };
    bool read = archive.readEntryVariantMap(measurementsEntryName(), measurementsMagic, 1, 1,
                                            result.measurements, objectThread ? &records : nullptr);
    bool const handedOut
        = read && records.outcome == Application::StreamedVariantMap::HandedOut && streamed;
    if (handedOut && !streamed->context->refusedAClass()) {
        streamed->map = result.measurements;
        result.read = std::move(streamed);
        if (streamedRead)
            result.readError.clear();
        return true;
    }
    result.readError.clear();
    // The table of objects handed out is not the one the entry names, or it
    // names an object to be made on its own thread: the entry is read again
    // whole, for readMeasurements().
    if (handedOut || (read && records.outcome == Application::StreamedVariantMap::Overridden))
        read = archive.readEntryVariantMap(measurementsEntryName(), measurementsMagic, 1, 1,
                                           result.measurements);
    return read;
}

} // namespace

DecodedArchive::DecodedArchive() = default;
DecodedArchive::~DecodedArchive() = default;
DecodedArchive::DecodedArchive(DecodedArchive &&) = default;
DecodedArchive &DecodedArchive::operator=(DecodedArchive &&) = default;

QString measurementsEntryName()
{
    return QStringLiteral("measurements.data");
}

QString viewsEntryName()
{
    return QStringLiteral("views.data");
}

DecodingRemains::DecodingRemains() = default;
DecodingRemains::~DecodingRemains() = default;

DecodedArchive decodeArchive(QString const &fileName, bool withViews,
                             std::atomic<bool> const *cancel, DecodingRemains &remains,
                             QThread *objectThread)
{
    DecodedArchive result;
    QByteArray &bytes = remains.bytes;
    if (!ZipDataSerializer::readArchiveFile(fileName, ZipDataSerializer::maximumArchiveSize(),
                                            &bytes, &result.error))
        return result;
    remains.archive.reset(new ZipDataSerializer(fileName));
    ZipDataSerializer &archive = *remains.archive;
    archive.setArchiveData(bytes);
    archive.setCancelFlag(cancel);
    auto const stop = [&] {
        result.outcome = archive.failure() == ZipDataSerializer::Cancelled
            ? DecodedArchive::Cancelled
            : DecodedArchive::Failed;
        result.error = archive.errorString();
        return std::move(result);
    };
    if (withViews) {
        archive.setEntrySizeLimit(viewsEntryLimit);
        if (archive.openForReading(viewsEntryName(), viewsMagic, 1, 1)) {
            QVariantMap map;
            if (!archive.readVariantMap(map))
                return stop();
            result.viewsPresent = true;
            result.views = map.value(QStringLiteral("Views")).toMap();
        } else if (archive.failure() != ZipDataSerializer::Missing
                   && archive.failure() != ZipDataSerializer::OtherKind
                   && archive.failure() != ZipDataSerializer::OtherVersion) {
            return stop();
        }
    }
    archive.setEntrySizeLimit(ZipDataSerializer::maximumEntrySize());
    if (!readMeasurementsEntry(archive, fileName, objectThread, result)) {
        switch (archive.failure()) {
        case ZipDataSerializer::Missing:
        case ZipDataSerializer::OtherKind:
            result.error = tr("%1 holds no measurements.").arg(shownName(fileName));
            return result;
        case ZipDataSerializer::OtherVersion:
            result.error = archive.storedVersion() > 1
                ? tr("%1 was made by a newer version of the program; this version cannot read "
                     "its measurements.")
                      .arg(shownName(fileName))
                : tr("%1 holds measurements of a version this program does not read.")
                      .arg(shownName(fileName));
            return result;
        default:
            return stop();
        }
    }
    result.outcome = DecodedArchive::Decoded;
    return result;
}

void decodeRecoveryParts(QString const &fileName, DecodedArchive &base,
                         std::atomic<bool> const *cancel)
{
    for (RecoveryJournal::Part const &part :
         RecoveryJournal::partsOf(fileName, base.measurements)) {
        DecodingRemains remains;
        DecodedArchive decoded = decodeArchive(part.path, true, cancel, remains);
        if (decoded.outcome != DecodedArchive::Decoded) {
            base.outcome = decoded.outcome;
            base.error = decoded.error;
            return;
        }
        QList<RecoveryJournal::Step> steps;
        if (!RecoveryJournal::stepsOf(decoded.measurements, base.measurements, part, &steps)) {
            base.outcome = DecodedArchive::Failed;
            base.error = tr("The measurements of %1 are damaged.").arg(shownName(part.path));
            return;
        }
        base.steps.append(steps);
        if (decoded.viewsPresent) {
            base.viewsPresent = true;
            base.views = decoded.views;
        }
    }
}

bool readMeasurements(QString const &fileName, QVariantMap const &map, ReadMeasurements &result,
                      QString *error)
{
    result.map = map;
    result.context.reset(new Application::SerializationContext);
    if (map.contains(QStringLiteral("SerializationContext")))
        map.value(QStringLiteral("SerializationContext")) >> *result.context;
    return readGraph(fileName, result, error);
}

bool readRecoverySteps(QString const &fileName, DecodedArchive const &decoded,
                       Application::IMeasurementList &measurements,
                       std::vector<ReadMeasurements> &kept, QString *error)
{
    for (RecoveryJournal::Step const &step : decoded.steps) {
        ReadMeasurements read;
        read.context.reset(new Application::SerializationContext);
        step.graph >> *read.context;
        if (!readGraph(fileName, read, error))
            return false;
        Application::IMeasurementList const more = read.project->measurements();
        if (more.isEmpty()) {
            *error = tr("The measurements of %1 are damaged.").arg(shownName(fileName));
            return false;
        }
        measurements = step.front ? more + measurements : measurements + more;
        read.project->clear();
        kept.push_back(std::move(read));
    }
    return true;
}

} // namespace Internal
} // namespace Pexaro
