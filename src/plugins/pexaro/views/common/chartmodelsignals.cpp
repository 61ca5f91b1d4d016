/*
 * Subscribes a chart to a model's change signals, matching the slots by name at run time so that
 * the chart can be any QObject.
 */
#include "chartmodelsignals.h"

#include <QAbstractItemModel>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Existing connections are not looked for, so a second call for the same pair makes each handler
// run twice per signal; disconnect the pair first.
void connectChartToModel(
    QAbstractItemModel *model, QObject *chart,
    std::function<void(QModelIndex const &parent, int first, int last)> rowsInserted)
{
    // The text form is resolved through the chart's meta-object: a missing or renamed slot still
    // compiles, and shows only as a run-time warning and a signal that never arrives.
    QObject::connect(model, SIGNAL(dataChanged(QModelIndex, QModelIndex)), chart,
                     SLOT(onModelDataChanged(QModelIndex, QModelIndex)));
    QObject::connect(model, SIGNAL(headerDataChanged(Qt::Orientation, int, int)), chart,
                     SLOT(onModelHeaderDataChanged(Qt::Orientation, int, int)));
    QObject::connect(model, SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)), chart,
                     SLOT(onModelRowsAboutToBeInserted(QModelIndex, int, int)));
    // With the chart as context object, this connection ends when the chart is destroyed, like the
    // ones to its slots.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, chart, std::move(rowsInserted));
    QObject::connect(model, SIGNAL(columnsAboutToBeInserted(QModelIndex, int, int)), chart,
                     SLOT(onModelColumnsAboutToBeInserted(QModelIndex, int, int)));
    QObject::connect(model, SIGNAL(columnsInserted(QModelIndex, int, int)), chart,
                     SLOT(onModelColumnsInserted(QModelIndex, int, int)));
    QObject::connect(model, SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)), chart,
                     SLOT(onModelRowsAboutToBeRemoved(QModelIndex, int, int)));
    QObject::connect(model, SIGNAL(rowsRemoved(QModelIndex, int, int)), chart,
                     SLOT(onModelRowsRemoved(QModelIndex, int, int)));
    QObject::connect(model, SIGNAL(columnsAboutToBeRemoved(QModelIndex, int, int)), chart,
                     SLOT(onModelColumnsAboutToBeRemoved(QModelIndex, int, int)));
    QObject::connect(model, SIGNAL(columnsRemoved(QModelIndex, int, int)), chart,
                     SLOT(onModelColumnsRemoved(QModelIndex, int, int)));
    // The signal's parent list and hint are left out, so the chart is not told which part of the
    // model moved.
    QObject::connect(model, SIGNAL(layoutAboutToBeChanged()), chart,
                     SLOT(onModelLayoutAboutToBeChanged()));
    QObject::connect(model, SIGNAL(layoutChanged()), chart, SLOT(onModelLayoutChanged()));
    QObject::connect(model, SIGNAL(modelAboutToBeReset()), chart, SLOT(onModelAboutToBeReset()));
    QObject::connect(model, SIGNAL(modelReset()), chart, SLOT(onModelReset()));
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
