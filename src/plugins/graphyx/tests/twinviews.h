#pragma once

// The workspace plug-in's build of the views, for cases that set the second
// build's beside them (twinviews.cpp reads the view headers in the
// workspace plug-in's namespace).

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <memory>

class QAbstractItemModel;

namespace Application {
class IViewWidget;
}

namespace GraphyxTesting {

// What a view did with a state over a model: whether it took the state,
// the state it saves then, and the picture of its chart.
struct TwinOutcome
{
    bool restored = false;
    QByteArray state;
    QImage picture;
};

// The views built twice, by name: the Data, trend, spectral, RGB, CRI,
// gamma, L*a*b*, flicker and response-time views and the CIE view in each
// of its four spaces.
QStringList twinViewNames();

// The workspace plug-in's view of that name, with no workspace.
std::unique_ptr<Application::IViewWidget> workspaceView(QString const &name);

// The view over the model, given the state (none when empty): what it
// saves, and its chart as drawn in the view at 900 x 520 once its queued
// rows are in.
TwinOutcome outcomeOf(Application::IViewWidget *view, QAbstractItemModel *model,
                      QByteArray const &state);

} // namespace GraphyxTesting
