#pragma once

// Measurements and capture types of a kind as the programs keep them: a
// measurement as an archive holds it (its object graph) and a type as the
// measurement manager's state file holds it (its saved state), read back
// into the class the stored bytes name and written again.

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace CorvaneTesting {

struct WrittenAgain
{
    // The class of the object read back; empty when nothing was.
    QByteArray className;
    QByteArray bytes;
};

inline QByteArray storedBytes(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The class name of the graph's root record.
inline QByteArray storedClassName(QByteArray const &graph)
{
    Application::SerializationContext context;
    if (!Application::readObjectGraph(graph, context) || context.count() == 0)
        return QByteArray();
    return context.record(0).type;
}

// The measurement of the graph, written again as an archive writes it.
inline WrittenAgain measurementWrittenAgain(QByteArray const &graph)
{
    Application::SerializationContext context;
    if (!Application::readObjectGraph(graph, context))
        return {};
    Application::IMeasurementPtr const measurement = context.deserializeMeasurement(QVariant(0));
    if (!measurement)
        return {};
    return { measurement->metaObject()->className(),
             Application::saveObjectGraph(measurement.data()) };
}

// A type of the class the state names, as the measurement manager makes it,
// given the state and saved again.
inline WrittenAgain typeWrittenAgain(QByteArray const &state)
{
    std::unique_ptr<QObject> object(
        Application::SerializableObjectFactory::createObject(storedClassName(state)));
    auto *type = qobject_cast<Application::MeasurementType *>(object.get());
    if (!type || !type->restoreState(state))
        return {};
    return { type->metaObject()->className(), type->saveState() };
}

// The rows of what a family of kinds (its namespace) stores: each file of
// the folder and the class name it is stored under; a kind the family does
// not register (by the stem of its files) is left out.
inline void addStoredKindRows(char const *family, QStringList const &notRegistered = {})
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("className");
    struct Row
    {
        char const *file;
        char const *className;
    };
    for (Row const &row : std::initializer_list<Row> {
             { "standard.measurement", "StandardMeasurement" },
             { "standard-temporal.measurement", "StandardMeasurement" },
             { "transmittance.measurement", "TransmittanceMeasurement" },
             { "diffusedtransmittance.measurement", "DiffusedTransmittanceMeasurement" },
             { "reflectance.measurement", "ReflectanceMeasurement" },
             { "reflectance-reference.measurement", "ReflectanceMeasurement" },
             { "absorptance.measurement", "AbsorptanceMeasurement" },
             { "opticaldensity.measurement", "OpticalDensityMeasurement" },
             { "contrast.measurement", "ContrastMeasurement" },
             { "lab.measurement", "LabMeasurement" },
             { "lab-tristimulus.measurement", "LabMeasurement" },
             { "luv.measurement", "LuvMeasurement" },
             { "gamma.measurement", "GammaMeasurement" },
             { "standard.type", "StandardMeasurementType" },
             { "transmittance.type", "TransmittanceMeasurementType" },
             { "diffusedtransmittance.type", "DiffusedTransmittanceMeasurementType" },
             { "reflectance.type", "ReflectanceMeasurementType" },
             { "absorptance.type", "AbsorptanceMeasurementType" },
             { "opticaldensity.type", "OpticalDensityMeasurementType" },
             { "contrast.type", "ContrastMeasurementType" },
             { "lab.type", "LabMeasurementType" },
             { "luv.type", "LuvMeasurementType" },
             { "gamma.type", "GammaMeasurementType" },
         }) {
        if (notRegistered.contains(QString::fromLatin1(row.file).section(QLatin1Char('.'), 0, 0)))
            continue;
        QTest::newRow(row.file) << QString::fromLatin1(row.file)
                                << QByteArray(family) + "::" + row.className;
    }
}

// The row's file of `folder`, read back and written again: the same bytes,
// under the class name stored.
inline void checkWrittenAgainAsStored(QString const &folder)
{
    QFETCH(QString, file);
    QFETCH(QByteArray, className);
    QByteArray const stored = storedBytes(folder + QLatin1Char('/') + file);
    QVERIFY(!stored.isEmpty());
    QCOMPARE(storedClassName(stored), className);
    WrittenAgain const again = file.endsWith(QLatin1String(".type"))
        ? typeWrittenAgain(stored)
        : measurementWrittenAgain(stored);
    QCOMPARE(again.className, className);
    QVERIFY(again.bytes == stored);
}

} // namespace CorvaneTesting
