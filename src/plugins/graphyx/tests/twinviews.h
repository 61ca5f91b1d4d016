#pragma once

// The workspace plug-in's build of a view, for a case that sets the second
// build's beside it (twinviews.cpp reads the view headers in the workspace
// plug-in's namespace).

#include <QByteArray>
#include <QImage>

class QAbstractItemModel;

namespace GraphyxTesting {

struct TwinOutcome
{
    bool restored = false;
    QByteArray state;
    QImage chart;
};

// The workspace plug-in's CRI view over the model, given the state, its
// chart rendered at 800 x 500.
TwinOutcome workspaceCRIView(QAbstractItemModel *model, QByteArray const &state);

} // namespace GraphyxTesting
