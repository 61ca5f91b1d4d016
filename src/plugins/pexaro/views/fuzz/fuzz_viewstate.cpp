// Reads outside bytes as the saved state of the workspace's views, through
// the shared reader and every view's restoreState(), with the checks of
// viewstatechecks.h. Nothing may abort, leak or read out of bounds. Each
// view joins the list below.

#include "viewstatechecks.h"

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

#include <corvane/workspace/iviewwidget.h>

#include <QApplication>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIEWSTATE_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VIEWSTATE_LSAN 1
#endif
#ifdef VIEWSTATE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzViewState {

using namespace Pexaro;

using ViewStateChecks::LiveView;

std::vector<LiveView> &liveViews()
{
    static auto *list = new std::vector<LiveView>;
    return *list;
}

std::vector<Application::IViewWidget *> makeViews()
{
    return {
        new MeasurementsView(nullptr),
        new SpectralView(nullptr),
        new FlickerView(nullptr),
        new ResponseTimeView(nullptr),
        new CIEView(Spectrane::CIExy2Degree, nullptr),
        new CRIView(nullptr),
        new GammaView(nullptr),
        new LabView(nullptr),
        new TrendView(nullptr),
        new RGBView(nullptr),
    };
}

bool setUp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_viewstate";
    static char *argv[] = { name, nullptr };
    // What the platform keeps for the process's lifetime is no leak of an
    // input.
#ifdef VIEWSTATE_LSAN
    __lsan_disable();
#endif
    // Made once and never destroyed: the charts' platform resources must
    // not be torn down by exit handlers after the run.
    new QApplication(argc, argv);
    for (Application::IViewWidget *view : makeViews())
        liveViews().push_back({ view, view->saveState() });
#ifdef VIEWSTATE_LSAN
    __lsan_enable();
#endif
    return true;
}

// The views are built once, before the first input (libFuzzer and the replay
// program call LLVMFuzzerInitialize), outside the time an input may take.
bool ready()
{
    static bool const done = setUp();
    return done;
}

} // namespace FuzzViewState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    using namespace FuzzViewState;
    ready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzViewState;
    ready();
    QByteArray const bytes(reinterpret_cast<char const *>(data), static_cast<int>(size));
    ViewStateChecks::checkReader(bytes);
    ViewStateChecks::checkViews(liveViews(), bytes);
    return 0;
}
