#pragma once

#include <QSize>

class QAbstractItemModel;

namespace TestViewsTwins {

// Nanoseconds per render of the workspace plug-in's chart over the model.
double cieChart(QAbstractItemModel *model, QSize size);
double spectralChart(QAbstractItemModel *model, QSize size);

} // namespace TestViewsTwins
