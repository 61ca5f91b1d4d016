// Reads outside bytes as a saved object graph (state files, later workspace
// archives) and restores its record 0 as a measurement project, shown by the
// hierarchical model, and as a measurement type; also as the user state of
// data and chart fields. Nothing may be freed twice or walked without end.

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurement.h>
#include <corvane/measurementchartfield.h>
#include <corvane/measurementdatafield.h>
#include <corvane/measurementproject.h>
#include <corvane/measurementtype.h>
#include <corvane/metatypes.h>
#include <corvane/serializableobjectfactory.h>
#include <corvane/serializationcontext.h>

#include <colorimeter/readings.h>

#include <cstddef>
#include <cstdint>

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
            } else {
                delete root;
            }
        }
    }

    MeasurementType type;
    type.restoreState(bytes);
    type.readings();

    MeasurementDateTimeDataField field(nullptr, 1, QString(), QString(), QString(), true, false,
                                       true);
    field.restoreState(bytes);
    MeasurementChartField chart(1, QString(), QString(), 1.0, QString(), true);
    chart.restoreState(bytes);
    return 0;
}
