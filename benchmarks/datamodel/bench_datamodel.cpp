// The data model's two costs that grow with a workspace:
// - saving and restoring 10,000 spectral measurements through the
//   serialization context, beside streaming the readings' own variant maps
//   (the least any save of the same spectra must do);
// - 10,000 measurements added from a capture thread to a project shown by
//   the hierarchical model: the cost per add of the last thousand beside
//   that of the first thousand.

#include <benchsupport.h>

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurement.h>
#include <corvane/measurementproject.h>
#include <corvane/metatypes.h>
#include <corvane/serializableobjectfactory.h>
#include <corvane/serializationcontext.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <cstdio>

using namespace Application;

namespace {

int const measurementCount = 10000;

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

void saveAndRestore()
{
    QList<Meter::IReadingPtr> const readings = spectralReadings(measurementCount);
    QSharedPointer<MeasurementProject> const project = projectOf(readings);

    double const context = Bench::nsPerCall(
        [&] {
            QByteArray const bytes = saveObjectGraph(project.data());
            SerializationContext reader;
            readObjectGraph(bytes, reader);
            QSharedPointer<MeasurementProject> restored(
                qobject_cast<MeasurementProject *>(reader.deserialize(QVariant(0))));
            Bench::keep(restored->count());
        },
        1.0);

    double const direct = Bench::nsPerCall(
        [&] {
            QList<QVariant> maps;
            maps.reserve(readings.size());
            for (Meter::IReadingPtr const &reading : readings) {
                QMap<QString, QVariant> data;
                reading->serialize(data, nullptr);
                maps.append(data);
            }
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out.setVersion(12);
                out << QVariant(maps);
            }
            QDataStream in(bytes);
            in.setVersion(12);
            QVariant read;
            in >> read;
            QList<Meter::IReadingPtr> restored;
            for (QVariant const &map : read.toList()) {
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
    for (Meter::IReadingPtr const &reading : readings) {
        auto measurement = QSharedPointer<Measurement>::create();
        measurement->setCount(1);
        measurement->setReading(0, reading);
        measurements.append(measurement);
    }

    int const batch = 1000;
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
        while (model.rowCount() < round * batch)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        nsPerAdd.append(double(timer.nsecsElapsed()) / batch);
        timer.restart();
        shown.release();
    }
    capture->wait();
    delete capture;
    if (model.rowCount() != measurementCount)
        std::printf("model shows %d rows, expected %d\n", model.rowCount(), measurementCount);
    Bench::report("add from capture thread, last 1000 (per add)", nsPerAdd.last(), "first 1000",
                  nsPerAdd.first());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    registerMetaTypes();
    SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    SerializableObjectFactory::registerClass<MeasurementProject>();
    SerializableObjectFactory::registerClass<Measurement>();
    saveAndRestore();
    addsShownByTheModel();
    return 0;
}
