#pragma once

#include "../viewsnamespace.h"

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QObject;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Connects a chart to the change signals of the model it draws. Each signal
// goes to the chart's slot of the same name with "onModel" in front
// (onModelDataChanged, onModelHeaderDataChanged, onModelRowsAboutToBeInserted,
// onModelColumnsAboutToBeInserted, onModelColumnsInserted,
// onModelRowsAboutToBeRemoved, onModelRowsRemoved,
// onModelColumnsAboutToBeRemoved, onModelColumnsRemoved,
// onModelLayoutAboutToBeChanged, onModelLayoutChanged,
// onModelAboutToBeReset, onModelReset), except rowsInserted: that goes to
// `rowsInserted`, through which the chart takes the new rows at once (so
// that later insertions above them do not shift them) and draws them in a
// later turn, after every other view has seen the insertion.
// disconnect(model, nullptr, chart, nullptr) ends every connection.
void connectChartToModel(
    QAbstractItemModel *model, QObject *chart,
    std::function<void(QModelIndex const &parent, int first, int last)> rowsInserted);

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
