#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>

#include <QHash>
#include <QList>
#include <QSharedPointer>

namespace Application {
class HierarchicalMeasurementsModel;
class MeasurementProject;
} // namespace Application

namespace Pexaro {
namespace Internal {

// The measurement workspace's measurements and how they are shown: the
// project, its item model (a Qt child of the workspace) and the catalogue
// of data fields, every field by id and the columns in order.
class WorkspaceMeasurements
{
public:
    // The field of the id as its class; null without one or of another.
    template<typename Field> Field *fieldAs(int id) const
    {
        return qobject_cast<Field *>(fields.value(id).data());
    }
    // Makes visible the fields set to show automatically that have data for
    // one of the measurements; true when one was made visible.
    bool autoShowFields(QList<Application::IMeasurementPtr> const &measurements) const;

    QSharedPointer<Application::MeasurementProject> project;
    Application::HierarchicalMeasurementsModel *model = nullptr;
    QHash<int, Application::MeasurementDataFieldPtr> fields;
    QList<Application::MeasurementDataFieldPtr> columns;
};

} // namespace Internal
} // namespace Pexaro
