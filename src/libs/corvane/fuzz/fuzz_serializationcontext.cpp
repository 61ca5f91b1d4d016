// Reads outside bytes as a saved object graph (state files, later workspace
// archives) and restores its record 0 as a measurement project, shown by the
// hierarchical model, and as a measurement type; also as the user state of
// data and chart fields. Nothing may be freed twice or walked without end.
// What is taken writes back and reads again as the same: a project read
// from the bytes is saved, read again and saved once more to the same bytes
// with the same measurements in the same order; a state a type or field
// takes, it saves, and a fresh one takes that and saves the same. A state
// refused changes nothing.

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/metatypes.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>

#include <testsupport/fuzzcheck.h>

#include <QVariantList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzSerializationContext {

using namespace Application;

bool registerOnce()
{
    registerMetaTypes();
    SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();
    SerializableObjectFactory::registerClass<MeasurementProject>();
    SerializableObjectFactory::registerClass<Measurement>();
    SerializableObjectFactory::registerClass<MeasurementType>();
    return true;
}

int walk(QAbstractItemModel const &model, QModelIndex const &parent, int budget)
{
    int rows = model.rowCount(parent);
    for (int row = 0; row < model.rowCount(parent) && rows < budget; ++row)
        rows += walk(model, model.index(row, 0, parent), budget - rows);
    return rows;
}

// The names of the project's measurements; an invalid variant for an entry
// that resolved to no measurement (a project keeps its place).
QVariantList namesOf(MeasurementProject const &project)
{
    QVariantList names;
    for (IMeasurementPtr const &measurement : project.measurements())
        names << (measurement ? QVariant(measurement->name()) : QVariant());
    return names;
}

// A project read back from a saved graph: the same measurements, and saved
// again the same bytes.
void checkProjectWritesBack(MeasurementProject &project)
{
    QByteArray const saved = saveObjectGraph(&project);
    SerializationContext context;
    Testing::fuzzCheck(readObjectGraph(saved, context), QStringLiteral("a saved project"));
    QSharedPointer<MeasurementProject> const again
        = qSharedPointerObjectCast<MeasurementProject>(context.deserializeShared(QVariant(0)));
    Testing::fuzzCheck(again && namesOf(*again) == namesOf(project),
                       QStringLiteral("the measurements of a saved project"));
    Testing::fuzzCheck(saveObjectGraph(again.data()) == saved,
                       QStringLiteral("a saved project saved again"));
}

// A state taken writes back and is taken again the same by a fresh object;
// a state refused leaves the object's state as it was.
template<typename Object, typename Make> void checkState(QByteArray const &bytes, Make const &make)
{
    std::unique_ptr<Object> const object(make());
    QByteArray const before = object->saveState();
    if (!object->restoreState(bytes)) {
        Testing::fuzzCheck(object->saveState() == before, QStringLiteral("a refused state"));
        return;
    }
    QByteArray const taken = object->saveState();
    std::unique_ptr<Object> const fresh(make());
    Testing::fuzzCheck(fresh->restoreState(taken) && fresh->saveState() == taken,
                       QStringLiteral("a state taken, saved and taken again"));
}

} // namespace FuzzSerializationContext

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzSerializationContext;
    static bool const registered = registerOnce();
    Q_UNUSED(registered)
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    {
        SerializationContext context;
        if (readObjectGraph(bytes, context)) {
            QObject *root = context.deserialize(QVariant(0));
            if (auto *project = qobject_cast<MeasurementProject *>(root)) {
                QSharedPointer<MeasurementProject> owner(project);
                HierarchicalMeasurementsModel model(owner);
                // Each object has at most one row per entry: a finite tree.
                walk(model, QModelIndex(), 1 << 16);
                for (IMeasurementPtr const &entry : owner->measurements())
                    if (auto *measurement = qobject_cast<Measurement *>(entry.data()))
                        measurement->spectrum();
                checkProjectWritesBack(*owner);
            } else {
                delete root;
            }
        }
    }

    MeasurementType type;
    type.restoreState(bytes);
    type.readings();
    checkState<MeasurementType>(bytes, [] { return new MeasurementType; });
    checkState<MeasurementDateTimeDataField>(bytes, [] {
        return new MeasurementDateTimeDataField(nullptr, 1, QString(), QString(), QString(), true,
                                                false, true);
    });
    checkState<MeasurementChartField>(bytes, [] {
        return new MeasurementChartField(1, QString(), QString(), 1.0, QString(), true);
    });
    return 0;
}
