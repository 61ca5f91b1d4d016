// Compiled apart, in the workspace plug-in's namespace: the target names the
// second build's for its other sources.
#undef PEXARO_VIEWS_NAMESPACE
#undef PEXARO_VIEWS_SECOND_BUILD

#include "twinviews.h"

#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/criview.h>

#include <corvane/hierarchicalmeasurementsmodel.h>

namespace GraphyxTesting {

TwinOutcome workspaceCRIView(QAbstractItemModel *model, QByteArray const &state)
{
    Pexaro::CRIView view(nullptr);
    view.setModel(qobject_cast<Application::HierarchicalMeasurementsModel *>(model));
    TwinOutcome outcome;
    outcome.restored = view.restoreState(state);
    outcome.state = view.saveState();
    view.plot()->resize(800, 500);
    outcome.chart = view.plot()->image();
    return outcome;
}

} // namespace GraphyxTesting
