// Compiled apart, in the workspace plug-in's namespace: the target names the
// second build's for its other sources.
#undef PEXARO_VIEWS_NAMESPACE
#undef PEXARO_VIEWS_SECOND_BUILD

#include "twinviews.h"

#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/colour/gammaview.h>
#include <pexaro/views/colour/labview.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeview.h>
#include <pexaro/views/trend/trendview.h>
#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>

#include <qwt_plot.h>

#include <QCoreApplication>
#include <QPixmap>

namespace GraphyxTesting {

// Each name becomes one data row of the twin test and is passed to both view factories, so a name
// added here needs a branch in workspaceView() and in the second build's factory; otherwise a null
// view fails the row.
QStringList twinViewNames()
{
    return { "data", "cie-1931", "cie-1960", "cie-1976", "cie-1964", "spectral",    "trend",
             "rgb",  "cri",      "gamma",    "lab",      "flicker",  "responsetime" };
}

std::unique_ptr<Application::IViewWidget> workspaceView(QString const &name)
{
    using namespace Pexaro;
    // The position in this list is cast straight to the colour space, so the order must follow the
    // enum's values: "cie-1976" gives 2. Any other name gives -1 and falls through to the
    // comparisons below.
    int const space = QStringList { "cie-1931", "cie-1960", "cie-1976", "cie-1964" }.indexOf(name);
    if (space >= 0)
        return std::make_unique<CIEView>(Spectrane::CIESpace(space), nullptr);
    if (name == "data")
        return std::make_unique<MeasurementsView>(nullptr);
    if (name == "spectral")
        return std::make_unique<SpectralView>(nullptr);
    if (name == "trend")
        return std::make_unique<TrendView>(nullptr);
    if (name == "rgb")
        return std::make_unique<RGBView>(nullptr);
    if (name == "cri")
        return std::make_unique<CRIView>(nullptr);
    if (name == "gamma")
        return std::make_unique<GammaView>(nullptr);
    if (name == "lab")
        return std::make_unique<LabView>(nullptr);
    if (name == "flicker")
        return std::make_unique<FlickerView>(nullptr);
    if (name == "responsetime")
        return std::make_unique<ResponseTimeView>(nullptr);
    return nullptr;
}

// Neither the view nor the model is owned here. A view that is null or lacks the workspace
// interface yields the default outcome: not restored, with an empty state and a null picture.
TwinOutcome outcomeOf(Application::IViewWidget *view, QAbstractItemModel *model,
                      QByteArray const &state)
{
    TwinOutcome outcome;
    auto *workspaceView = dynamic_cast<::Pexaro::IWorkspaceView *>(view);
    if (!workspaceView)
        return outcome;
    workspaceView->setModel(model);
    // An empty state counts as restored without a call to restoreState().
    outcome.restored = state.isEmpty() || view->restoreState(state);
    // The views take inserted rows queued.
    QCoreApplication::sendPostedEvents();
    outcome.state = view->saveState();
    // One fixed size for both builds, since their pictures are compared pixel for pixel.
    view->resize(900, 520);
    QCoreApplication::sendPostedEvents();
    // The chart: the view's largest plot (the lists beside it are the
    // second build's own, with fixed columns); the whole view for one that
    // draws its chart itself.
    QwtPlot *chart = nullptr;
    for (QwtPlot *plot : view->findChildren<QwtPlot *>()) {
        // Areas are compared strictly, so the first plot found wins a tie: 600 x 500 (300000)
        // replaces 300 x 500 (150000), but another 600 x 500 does not replace it.
        if (!chart || plot->width() * plot->height() > chart->width() * chart->height())
            chart = plot;
    }
    outcome.picture = chart ? chart->grab().toImage() : view->grab().toImage();
    return outcome;
}

} // namespace GraphyxTesting
