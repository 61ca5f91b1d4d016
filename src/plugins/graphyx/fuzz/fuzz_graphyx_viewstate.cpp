// Reads outside bytes as the saved state of every view of the second view
// build, through the shared reader and every view's restoreState(), with
// the checks of the first build's target (viewstatechecks.h). Nothing may
// abort, leak or read out of bounds.

#include <graphyx/colorgamutview.h>
#include <graphyx/rawpixelsview.h>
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

#include <pexaro/views/fuzz/viewstatechecks.h>

#include <corvane/workspace/iviewwidget.h>

#include <QApplication>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAPHYX_VIEWSTATE_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define GRAPHYX_VIEWSTATE_LSAN 1
#endif
#ifdef GRAPHYX_VIEWSTATE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzGraphyxViewState {

// One of each view for the whole run, each made without a workspace.
std::vector<Visualization::ViewStateChecks::LiveView> &graphyxViews()
{
    static auto *list = new std::vector<Visualization::ViewStateChecks::LiveView>;
    return *list;
}

bool setUpGraphyxViews()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_graphyx_viewstate";
    static char *argv[] = { name, nullptr };
#ifdef GRAPHYX_VIEWSTATE_LSAN
    __lsan_disable();
#endif
    // Made once and never destroyed: the charts' platform resources must
    // not be torn down by exit handlers after the run.
    if (!QApplication::instance())
        new QApplication(argc, argv);
    using namespace Visualization;
    std::vector<Application::IViewWidget *> const views {
        new RawPixelsView(nullptr),
        new CIEView(Spectrane::CIESpace(0), nullptr),
        new ColorGamutView(Spectrane::CIESpace(0), nullptr),
        new SpectralView(nullptr),
        new MeasurementsView(nullptr),
        new TrendView(nullptr),
        new RGBView(nullptr),
        new FlickerView(nullptr),
        new ResponseTimeView(nullptr),
        new CRIView(nullptr),
        new GammaView(nullptr),
        new LabView(nullptr),
    };
    for (Application::IViewWidget *view : views)
        graphyxViews().push_back({ view, view->saveState() });
#ifdef GRAPHYX_VIEWSTATE_LSAN
    __lsan_enable();
#endif
    return true;
}

bool graphyxViewsReady()
{
    static bool const done = setUpGraphyxViews();
    return done;
}

} // namespace FuzzGraphyxViewState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzGraphyxViewState::graphyxViewsReady();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzGraphyxViewState;
    graphyxViewsReady();
    QByteArray const bytes(reinterpret_cast<char const *>(data), static_cast<int>(size));
    Visualization::ViewStateChecks::checkReader(bytes);
    Visualization::ViewStateChecks::checkViews(graphyxViews(), bytes);
    return 0;
}
