// The data model's two costs that grow with a workspace:
// - saving and restoring 10,000 spectral measurements through the
//   serialization context, beside streaming the readings' own variant maps
//   (the least any save of the same spectra must do);
// - 10,000 measurements added from a capture thread to a project shown by
//   the hierarchical model: the cost per add of the last thousand beside
//   that of the first thousand;
// - 10,000 measurements of eight data fields logged to a data-log file,
//   beside opening the file, appending one ready-made line and closing it
//   per measurement (what the file logger must do at least);
// - reading 500 colour-filter files, beside reading their bytes with QFile.

#include <benchsupport.h>

#include <corvane/libraries/colorfilter.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/metatypes.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace Application;

namespace {

// Keep both sizes multiples of ten. addsShownByTheModel cuts the list into batches of a tenth, and
// with 505 the batch would be 50, so its last pass would index measurements 500 to 549, past the
// end of the list.
int const measurementCount = Bench::sized(10000, 500);

// Only the first hundred readings are measured, at colour temperatures from 2500 to 7450 in steps
// of 50. The rest are clones of those, which spares the set-up a simulated measurement for each
// one.
QList<Meter::IReadingPtr> spectralReadings(int count)
{
    Colorimeter::VirtualColorimeter meter;
    meter.setMeasurementDelay(0);
    meter.setMode(Colorimeter::VirtualColorimeter::Spectral);
    meter.open();
    QList<Meter::IReadingPtr> readings;
    for (int i = 0; i < count; ++i) {
        if (i < 100) {
            meter.setCCT(2500 + 50 * i);
            meter.measure();
            readings.append(meter.reading());
        } else {
            // The index stays below 100, and those entries are already in the list by now: reading
            // 250 is cloned from reading 50. A clone gives each measurement a reading object of
            // its own.
            readings.append(readings.at(i % 100)->clone());
        }
    }
    return readings;
}

QSharedPointer<MeasurementProject> projectOf(QList<Meter::IReadingPtr> const &readings)
{
    auto project = QSharedPointer<MeasurementProject>::create();
    IMeasurementList measurements;
    for (int i = 0; i < readings.size(); ++i) {
        auto measurement = QSharedPointer<Measurement>::create();
        measurement->setCount(1);
        measurement->setReading(0, readings.at(i));
        measurement->setName(QStringLiteral("M%1").arg(i + 1));
        measurements.append(measurement);
    }
    project->addMeasurements(measurements);
    return project;
}

// The readings and the project are built before either timing starts, so both figures cover only
// the way to bytes and back, over the same readings.
void saveAndRestore()
{
    QList<Meter::IReadingPtr> const readings = spectralReadings(measurementCount);
    QSharedPointer<MeasurementProject> const project = projectOf(readings);

    double const context = Bench::nsPerCall(
        [&] {
            QByteArray const bytes = saveObjectGraph(project.data());
            // A new reader for each call, so that no object restored by one call is still known to
            // the next.
            SerializationContext reader;
            readObjectGraph(bytes, reader);
            // The project is asked for by id 0. The shared pointer takes over the raw pointer and
            // deletes the project at the end of the call, so that deletion is part of the timed
            // work.
            QSharedPointer<MeasurementProject> restored(
                qobject_cast<MeasurementProject *>(reader.deserialize(QVariant(0))));
            Bench::keep(restored->count());
        },
        1.0);

    double const direct = Bench::nsPerCall(
        [&] {
            // The baseline passes no context to serialize or deserialize: it keeps bare variant
            // maps, without the project, the measurements or their names.
            QList<QVariant> maps;
            maps.reserve(readings.size());
            for (Meter::IReadingPtr const &reading : readings) {
                QMap<QString, QVariant> data;
                reading->serialize(data, nullptr);
                maps.append(data);
            }
            QByteArray bytes;
            {
                // The inner scope ends the writing stream before the same bytes are opened for
                // reading.
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out.setVersion(12);
                out << QVariant(maps);
            }
            QDataStream in(bytes);
            // This must equal the version set on the writer, since QDataStream's encoding of a
            // type can differ between versions.
            in.setVersion(12);
            QVariant read;
            in >> read;
            QList<Meter::IReadingPtr> restored;
            for (QVariant const &map : read.toList()) {
                // The class is written out here instead of being looked up, so this path suits
                // only the spectral readings that spectralReadings makes.
                Meter::IReadingPtr reading(new Colorimeter::SpectralReading);
                reading->deserialize(map.toMap(), nullptr);
                restored.append(reading);
            }
            Bench::keep(restored.size());
        },
        1.0);

    Bench::report("save+restore 10000 measurements (context)", context,
                  "stream the readings' variant maps", direct);
}

// The capture thread adds one thousand measurements at a time and waits until
// the model, on the main thread, has shown them.
void addsShownByTheModel()
{
    QList<Meter::IReadingPtr> const readings = spectralReadings(measurementCount);
    auto project = QSharedPointer<MeasurementProject>::create();
    HierarchicalMeasurementsModel model(project);
    QList<QSharedPointer<Measurement>> measurements;
    // All measurements are made before the clock starts, leaving only the adding and the showing
    // in the timed rounds.
    for (Meter::IReadingPtr const &reading : readings) {
        auto measurement = QSharedPointer<Measurement>::create();
        measurement->setCount(1);
        measurement->setReading(0, reading);
        measurements.append(measurement);
    }

    int const batch = measurementCount / 10;
    // Both semaphores start at zero and force strict turns: the capture thread adds a batch,
    // releases "added" and blocks on "shown"; the main thread waits for "added", lets the model
    // catch up and then releases "shown". No add of the next batch can therefore fall into the
    // current round's time.
    QSemaphore added;
    QSemaphore shown;
    QThread *capture = QThread::create([&] {
        for (int first = 0; first < measurementCount; first += batch) {
            for (int i = first; i < first + batch; ++i)
                project->addMeasurement(measurements.at(i));
            added.release();
            shown.acquire();
        }
    });

    QList<double> nsPerAdd;
    QElapsedTimer timer;
    timer.start();
    capture->start();
    for (int round = 1; round <= measurementCount / batch; ++round) {
        added.acquire();
        // The target is cumulative: with batches of 1000, round 3 waits for 3000 rows. Events have
        // to be processed here because this thread is the one the model lives on. The wait has no
        // time limit and ends only when the rows are there.
        while (model.rowCount() < round * batch)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        nsPerAdd.append(double(timer.nsecsElapsed()) / batch);
        // Restart before releasing the capture thread; in the other order its first adds could run
        // before the restart and be missing from the next round.
        timer.restart();
        shown.release();
    }
    // The thread's function holds references to this function's locals, so it must have ended
    // before they go. QThread::create leaves the thread object to the caller, hence the delete
    // after the wait.
    capture->wait();
    delete capture;
    // The loop above has already waited for at least this many rows, so what this can still catch
    // is a surplus, such as a measurement shown twice.
    if (model.rowCount() != measurementCount)
        std::printf("model shows %d rows, expected %d\n", model.rowCount(), measurementCount);
    Bench::report("add from capture thread, last 1000 (per add)", nsPerAdd.last(), "first 1000",
                  nsPerAdd.first());
}

QVariant nameOf(QSharedPointer<IMeasurement> measurement, bool, double, QString)
{
    return measurement->name();
}

// Reads the property that logMeasurements sets with setProperty. The name must be the same in both
// places: QObject answers an unknown name with an invalid QVariant, not with an error.
QVariant valueOf(QSharedPointer<IMeasurement> measurement, bool, double, QString)
{
    return measurement->property("value");
}

// Eight fields, four texts and four numbers, as a user selects them.
void logMeasurements()
{
    // Declared first and so destroyed last: the manager and the logger are released before the
    // directory and the log in it are removed.
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("log.csv"));
    LoggingManager manager;
    auto logger = qSharedPointerObjectCast<FileDataLogger>(
        manager.dataLogger(QStringLiteral("FileDataLogger")));
    QList<MeasurementDataFieldPtr> fields;
    QList<int> ids;
    for (int i = 0; i < 8; ++i) {
        QString const header = QStringLiteral("Field %1").arg(i);
        if (i % 2 == 0)
            fields.append(MeasurementDataFieldPtr(new MeasurementTextDataField(
                nameOf, i, header, header, QString(), true, true, true)));
        else
            fields.append(MeasurementDataFieldPtr(new MeasurementNumericDataField(
                valueOf, i, header, header, QString(), true, true, true)));
        // The id is the number given to the field above, so the selection covers all eight fields
        // in the order they were made.
        ids.append(i);
    }
    manager.setMeasurementDataFields(fields);
    manager.setSelectedDataFieldIds(ids);
    manager.setDataLoggingEnabled(true);
    logger->setFileName(path);
    logger->setEnabled(true);

    QList<IMeasurementPtr> measurements;
    // A hundred measurements serve for all rows, taken round and round by the remainder: row 250
    // logs the measurement at index 50.
    for (int i = 0; i < 100; ++i) {
        auto measurement = QSharedPointer<Measurement>::create();
        measurement->setName(QStringLiteral("M%1").arg(i + 1));
        measurement->setProperty("value", 1234.5678 + i);
        measurements.append(measurement);
    }

    double const logged = Bench::nsPerCall(
        [&] {
            // Each call starts without a file, so repeated calls do not append to an ever longer
            // log.
            QFile::remove(path);
            logger->setSelectedDataFieldIds(ids);
            for (int i = 0; i < measurementCount; ++i)
                manager.logMeasurement(measurements.at(i % measurements.size()));
        },
        1.0);

    QByteArray const line = "M100,1334.5678,M100,1334.5678,M100,1334.5678,M100,1334.5678\n";
    double const direct = Bench::nsPerCall(
        [&] {
            QFile::remove(path);
            for (int i = 0; i < measurementCount; ++i) {
                QFile file(path);
                // Append mode creates the file when it is missing, as it is on the first pass
                // after the removal.
                file.open(QIODevice::Append | QIODevice::Text);
                file.write(line);
                file.close();
            }
        },
        1.0);

    Bench::report("log 10000 measurements, 8 fields (per row)", logged / measurementCount,
                  "open, append a line, close", direct / measurementCount);
}

void readFilterFiles()
{
    int const fileCount = Bench::sized(500, 50);
    QTemporaryDir dir;
    QStringList paths;
    for (int f = 0; f < fileCount; ++f) {
        // The 81 values written below fit the second line: from 380 to 780 in steps of 5 is 400 /
        // 5 + 1 = 81.
        QByteArray text = "Filter " + QByteArray::number(f) + "\n380,780,5,1.5\n";
        // Values run from 0.05 to 0.94 and are shifted by one place from file to file: f = 20 and
        // i = 75 give 95 % 90 = 5, so 0.100000. A line ends after every ninth value, which makes
        // nine full lines, the last one closed by a newline too.
        for (int i = 0; i < 81; ++i)
            text += QByteArray::number(0.05 + (f + i) % 90 / 100.0, 'f', 6)
                + (i % 9 == 8 ? "\n" : ",");
        // Odd numbers get the VAR extension and even ones txt, so the reader meets both kinds in
        // equal shares.
        QString const path = dir.filePath(QStringLiteral("f%1.%2").arg(f).arg(
            f % 2 ? QStringLiteral("VAR") : QStringLiteral("txt")));
        // The file is flushed and closed when it goes out of scope at the end of each pass, before
        // any timed reading begins.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        paths.append(path);
    }

    double const filters = Bench::nsPerCall(
        [&] {
            int read = 0;
            for (QString const &path : paths)
                read += ColorFilter::fromFile(path) ? 1 : 0;
            Bench::keep(read);
        },
        1.0);
    double const bytes = Bench::nsPerCall(
        [&] {
            qint64 total = 0;
            for (QString const &path : paths) {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                total += file.readAll().size();
            }
            Bench::keep(total);
        },
        1.0);
    Bench::report("read 500 colour-filter files", filters, "read their bytes with QFile", bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    registerMetaTypes();
    // These are the classes in the saved project. They must be registered before saveAndRestore
    // runs, since its reader has to create them again from the bytes.
    SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    SerializableObjectFactory::registerClass<MeasurementProject>();
    SerializableObjectFactory::registerClass<Measurement>();
    saveAndRestore();
    addsShownByTheModel();
    logMeasurements();
    readFilterFiles();
    return 0;
}
